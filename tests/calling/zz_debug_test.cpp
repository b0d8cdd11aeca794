#include "calling/PhonePlayTest.h"
class Dbg : public PhonePlayTest {};
TEST_F(Dbg, X) {
    open("Calling_Screen");
    until(1.5);
    printf("t=%f opened=%f\n", harness->time(), opened);
    tap(320, 570);
    wait(0.5);
    tap(133, 570);
    wait(0.5);
    for (auto& l : out()) if (l.find("Pencil") == std::string::npos && l.find("dump")==std::string::npos) printf("%s\n", l.c_str());
}
