// Every timed action in one include: what a game includes to build its sequences.
#pragma once
#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
