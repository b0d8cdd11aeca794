// Calls member functions of nodes after a delay, at an interval or every frame. Scheduling or
// unscheduling from inside a scheduled call is safe: new entries start with the next update.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace eng {

class Scheduler {
public:
    static Scheduler& instance();
    using Callback = std::function<void(float)>;
    // Per-frame hook that runs before every node update (the action manager, physics).
    void addSystemUpdate(void (*fn)(float, void*), void* ctx);
    void removeSystemUpdate(void* ctx);
    void scheduleUpdate(void* target, std::function<void(float)> fn, bool paused);
    void unscheduleUpdate(void* target);
    void schedule(Callback fn, void* target, const std::string& key, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    void update(float dt);

private:
    Scheduler();
    struct Timer {
        void* target;
        std::string key;
        Callback fn;
        double interval, delay, elapsed;
        unsigned repeat, timesExecuted;
        bool useDelay, paused, dead, fresh;
    };
    struct UpdateEntry {
        void* target;
        std::function<void(float)> fn;
        bool paused, dead, fresh;
    };
    struct SystemEntry {
        void (*fn)(float, void*);
        void* ctx;
    };
    void sweep();
    std::vector<SystemEntry> _system;
    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    std::vector<std::unique_ptr<Timer>> _timers;
    bool _updating = false;
    bool _needsSweep = false;
};

}  // namespace eng
