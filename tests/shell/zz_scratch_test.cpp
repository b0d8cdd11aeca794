/*
 * Runs the harness lines held in the SCRIPT environment variable, split at semicolons, then prints
 * the output lines that pass a filter; without SCRIPT it does nothing.
 */
#include "shell/ShellTest.h"
#include <iostream>
class Scratch : public ShellTest {};
TEST_F(Scratch, Run) {
    const char* script = std::getenv("SCRIPT");
    if (!script) return;
    launch();
    std::string s = script;
    size_t p = 0;
    while (p < s.size()) {
        size_t e = s.find(';', p);
        if (e == std::string::npos) e = s.size();
        run(s.substr(p, e - p));
        p = e + 1;
    }
    for (auto& l : out()) if (l.find("Bettry") == std::string::npos && l.find("net") == std::string::npos) std::cout << l << "\n";
}
