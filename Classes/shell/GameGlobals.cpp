/*
 * Defines the shared globals with their launch defaults. resetGameGlobals() assigns the same
 * values again by hand, so a new global or a changed default has to be entered in both places to
 * keep a reset equal to a fresh launch.
 */
#include "Classes/shell/GameGlobals.h"

float mrXscale = 1.0f;
float mrYscale = 1.0f;
float mrXMaxGap = 0;
float mrYMaxGap = 0;
float mrXGap = 0;
float mrYGap = 0;
eng::Size SCREEN_SIZE{0, 0};
int LevelNo = 1;
int Selected_Phone = 1;
bool isSoundOnOff = false;
bool isLoading = false;
bool isMainScreen = true;
float Level_Scroll = 0;
bool isBgChang = false;
int Tracing_No = 1;
int Hole_Count = 4;

void resetGameGlobals() {
    mrXscale = 1.0f;
    mrYscale = 1.0f;
    mrXMaxGap = mrYMaxGap = mrXGap = mrYGap = 0;
    SCREEN_SIZE = eng::Size(0, 0);
    LevelNo = 1;
    Selected_Phone = 1;
    isSoundOnOff = false;
    isLoading = false;
    isMainScreen = true;
    Level_Scroll = 0;
    isBgChang = false;
    Tracing_No = 1;
    Hole_Count = 4;
}
