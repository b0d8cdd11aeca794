/*
 * Prints the first "Incoming_" line found by 5.6 s for seeds 1 to 6, then replays seed 3 with a
 * tap at 5.3 s and prints its filtered output.
 */
#include "calling/PhonePlayTest.h"
class Dbg : public PhonePlayTest {};
TEST_F(Dbg, X) {
    for (int s = 1; s <= 6; ++s) {
        open("Calling_Screen", s);
        until(5.6);
        printf("seed %d: %s\n", s, find("Incoming_").empty() ? "none" : find("Incoming_")[0].c_str());
    }
    open("Calling_Screen", 3);
    until(5.3);
    tap(82.77f, 1032.21f);
    until(6.5);
    for (auto& l : out()) if (l.find("Pencil") == std::string::npos && l.find("dump")==std::string::npos && l.find("stop id")==std::string::npos) printf("%s\n", l.c_str());
}
