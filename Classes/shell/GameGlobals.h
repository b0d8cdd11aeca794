// Process-wide values the scenes pass to each other. They live for the whole process and are
// never saved; every launch starts from the defaults.
#pragma once
#include "engine/core/Types.h"

extern float mrXscale;     // horizontal fit scale of every scene layer
extern float mrYscale;     // vertical fit scale of every scene layer
extern float mrXMaxGap;    // horizontal margin per side, layer units
extern float mrYMaxGap;    // vertical margin per side, layer units
extern float mrXGap;       // horizontal margin less 90 screen pixels
extern float mrYGap;       // vertical margin less 90 screen pixels
extern eng::Size SCREEN_SIZE;  // real window size at launch, pixels
extern int LevelNo;        // game 1..23 chosen in the picker
extern int Selected_Phone; // phone body picture "Main_Phone_%d.png"
extern bool isSoundOnOff;  // true while muted on the title screen
extern bool isLoading;     // the loading screen has been shown once
extern bool isMainScreen;  // the picker is entered from the title screen
extern float Level_Scroll; // picker scroll position, percent
extern bool isBgChang;     // the instruments game replaced the music
extern int Tracing_No;     // current tracing picture
extern int Hole_Count;     // holes of the animal jump

// Back to the launch defaults (tests start every case from a fresh process state).
void resetGameGlobals();
