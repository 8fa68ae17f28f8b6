// The engine's scheduler (internal): per-node timers, updates and actions, and the game clock
// that drives them.
//
// Each node keeps its own work (Node::Work). The scheduler keeps a registry of the nodes that
// have any, in the order they first got some, and walks it once for updates, once for keyed
// timers and once for actions per frame. Only running nodes are served. Callbacks may add,
// cancel and remove freely: lists are walked by index with cancelled entries only marked while a
// walk is on, and the node being served is retained until its turn ends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Node.h"

namespace eng {

struct TimerEntry {
    std::string key;
    // Shared so that a callback restarting or cancelling its own key does not destroy the
    // function that is running.
    std::shared_ptr<const std::function<void(float)>> callback;
    float interval = 0.f;
    bool once = false;
    bool dead = false;
    bool started = false;  // has been advanced at least once
    double scheduledAt = 0.0;
    double elapsed = 0.0;
    unsigned generation = 0;  // bumped on restart, so a running walk notices
};

struct ActionEntry {
    RefPtr<Action> action;
    double addedAt = 0.0;
    bool started = false;  // has taken its first step
    bool dead = false;
};

struct Node::Work {
    std::vector<TimerEntry> timers;
    std::vector<ActionEntry> actions;
    int walking = 0;          // > 0 while the scheduler serves this node
    long registryIndex = -1;  // place in the scheduler's registry, -1 when not enrolled
    bool hasDead = false;     // some entry is cancelled or finished
    bool hasWork(bool update) const;
    template <class Entry>
    void kill(Entry& entry) {
        entry.dead = true;
        hasDead = true;
    }
    void compact();  // drops cancelled entries (only when not walking)
};

class Scheduler {
public:
    // Game time in seconds: advanced by every unpaused frame.
    static double now();
    static void advance(float dt);

    static void enroll(Node* node);
    // A keyed timer; an existing live key is restarted with the new callback and interval.
    static void addTimer(Node* node, const std::function<void(float)>& callback, float interval,
                         const std::string& key, bool once);
    static void forget(Node* node);  // the node is going away

    static void runUpdates(float dt);
    static void runTimers(float dt);
    static void runActions(float dt);
    // Drops destroyed and idle nodes from the registry (frame end, no walk in progress).
    static void compact();
    // Some node may have become idle: the next compact() looks.
    static void noteIdle();
    static void clear();  // Director::reset

    // The time a fresh entry has been live for at the current step: since it was added, or since
    // its node entered the scene when that came later.
    static double firstDelta(double since, const Node* node);

private:
    // Serves `serve(node, work)` to each running node of the registry whose `list` (its timers or
    // its actions) is not empty, with the node retained and its work marked as walked meanwhile.
    template <class List, class Serve>
    static void walk(List Node::Work::*list, Serve serve);
};

// Frame-time comparisons allow for float steps: 30 steps of 1/30 s make one second.
constexpr double kTimeEpsilon = 1e-5;
inline bool timeReached(double elapsed, double duration) {
    return elapsed + kTimeEpsilon >= duration;
}

}  // namespace eng
