/*
 * Runs node updates, timers and actions from one shared registry and keeps the game clock they are
 * measured by. A walk fixes its count at the start and goes by index, so nodes enrolled by a
 * callback wait for the next walk. Forgotten nodes leave a null in their slot, and the gaps are
 * closed only in Scheduler::compact(), between walks. A node's registryIndex must match its slot
 * at all times; enroll(), forget(), compact() and clear() keep the two in step.
 */
#include "Scheduler.h"

#include <algorithm>

namespace eng {
namespace {

struct State {
    double now = 0.0;
    std::vector<Node*> registry;  // null where a node went away
    bool mayHaveIdle = false;     // registry holds nulls or nodes that may have no work left
};

// Never destroyed: nodes still alive at exit may unregister late.
State& state() {
    static auto* s = new State();
    return *s;
}

}  // namespace

bool Node::Work::hasWork(bool update) const {
    if (update)
        return true;
    for (const TimerEntry& t : timers)
        if (!t.dead)
            return true;
    for (const ActionEntry& a : actions)
        if (!a.dead)
            return true;
    return false;
}

void Node::Work::compact() {
    // Erasing during a walk would shift the entries under the walker's index, so the dead ones
    // wait until the count is back to 0.
    if (walking > 0 || !hasDead)
        return;
    hasDead = false;
    // The erased entries may have been the node's last work, so the registry needs another look.
    Scheduler::noteIdle();
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [](const TimerEntry& t) { return t.dead; }),
        timers.end());
    actions.erase(
        std::remove_if(actions.begin(), actions.end(), [](const ActionEntry& a) { return a.dead; }),
        actions.end());
}

double Scheduler::now() {
    return state().now;
}

void Scheduler::advance(float dt) {
    state().now += dt;
}

double Scheduler::firstDelta(double since, const Node* node) {
    // A timer added at 5.0 on a node that entered at 8.0 gets 0.1 at time 8.1, not 3.1.
    return state().now - std::max(since, node->enterTime_);
}

void Scheduler::enroll(Node* node) {
    Node::Work& work = node->work();
    if (work.registryIndex >= 0)
        return;
    work.registryIndex = static_cast<long>(state().registry.size());
    state().registry.push_back(node);
}

void Scheduler::addTimer(Node* node, const std::function<void(float)>& callback, float interval,
                         const std::string& key, bool once) {
    Node::Work& work = node->work();
    auto shared = std::make_shared<const std::function<void(float)>>(callback);
    for (TimerEntry& entry : work.timers) {
        // A dead entry with the same key is passed over, so scheduling again after a cancel
        // appends a new entry.
        if (!entry.dead && entry.key == key) {
            entry.callback = std::move(shared);
            entry.interval = interval;
            entry.once = once;
            entry.started = false;
            entry.scheduledAt = now();
            entry.elapsed = 0.0;
            ++entry.generation;
            // Does nothing for an enrolled node. It matters after clear(), which takes the node's
            // slot but leaves its timers.
            enroll(node);
            return;
        }
    }
    TimerEntry entry;
    entry.key = key;
    entry.callback = std::move(shared);
    entry.interval = interval;
    entry.once = once;
    entry.scheduledAt = now();
    work.timers.push_back(std::move(entry));
    enroll(node);
}

void Scheduler::forget(Node* node) {
    if (!node->work_ || node->work_->registryIndex < 0)
        return;
    // The slot is emptied, not erased, because erasing would invalidate the indexes of the nodes
    // behind it and disturb a walk in progress.
    state().registry[static_cast<size_t>(node->work_->registryIndex)] = nullptr;
    node->work_->registryIndex = -1;
    state().mayHaveIdle = true;
}

void Scheduler::runUpdates(float dt) {
    auto& registry = state().registry;
    const size_t count = registry.size();
    for (size_t i = 0; i < count; ++i) {
        Node* raw = registry[i];
        if (!raw || !raw->updateScheduled_ || !raw->running_)
            continue;
        RefPtr<Node> node(raw);
        node->update(dt);
    }
}

template <class List, class Serve>
void Scheduler::walk(List Node::Work::*list, Serve serve) {
    auto& registry = state().registry;
    const size_t count = registry.size();
    for (size_t i = 0; i < count; ++i) {
        Node* raw = registry[i];
        if (!raw || !raw->running_ || (raw->work_.get()->*list).empty())
            continue;
        RefPtr<Node> node(raw);
        Node::Work& work = *node->work_;
        ++work.walking;
        serve(*node, work);
        --work.walking;
        // Must follow the decrement: while walking is above 0, compact() returns without erasing.
        work.compact();
    }
}

void Scheduler::runTimers(float dt) {
    walk(&Node::Work::timers, [dt](Node& node, Node::Work& work) {
        // Timers appended by a callback lie beyond this count and get their first turn in the next
        // walk.
        const size_t timerCount = work.timers.size();
        for (size_t t = 0; t < timerCount && node.running_; ++t) {
            TimerEntry* entry = &work.timers[t];
            if (entry->dead)
                continue;
            entry->elapsed += entry->started ? dt : firstDelta(entry->scheduledAt, &node);
            entry->started = true;
            // A repeating timer catches up when a step is longer than its interval; a zero
            // interval means once per frame.
            while (!entry->dead && timeReached(entry->elapsed, entry->interval)) {
                // With an interval of 0.5 and 1.2 elapsed, the callback runs twice, is told 0.5
                // each time, and 0.2 is carried over.
                const unsigned generation = entry->generation;
                const float callDt = entry->interval > 0.f ? entry->interval : dt;
                if (entry->once || entry->interval <= 0.f)
                    entry->elapsed = 0.0;
                else
                    entry->elapsed -= entry->interval;
                // Marked before the call, so a callback that schedules its own key again gets a
                // new entry instead of reviving this one.
                if (entry->once)
                    work.kill(*entry);
                auto callback = entry->callback;
                (*callback)(callDt);
                entry = &work.timers[t];  // the callback may have scheduled more
                // A restarted timer counts from its new start, so the old catch-up ends here. A
                // zero interval has to leave as well, since its condition would hold forever.
                if (entry->generation != generation || entry->interval <= 0.f || !node.running_)
                    break;
            }
        }
    });
}

void Scheduler::runActions(float dt) {
    walk(&Node::Work::actions, [dt](Node& node, Node::Work& work) {
        const size_t actionCount = work.actions.size();
        for (size_t a = 0; a < actionCount && node.running_; ++a) {
            if (work.actions[a].dead)
                continue;
            // Holds the action through step() and stop(), even if its entry is cancelled
            // meanwhile. The entry is looked up by index each time because a step may append
            // actions and move the vector's storage.
            RefPtr<Action> action = work.actions[a].action;
            const double delta =
                work.actions[a].started ? dt : firstDelta(work.actions[a].addedAt, &node);
            work.actions[a].started = true;
            action->step(static_cast<float>(delta));
            // Entries are only appended or marked during the walk, so index a is still ours.
            if (!work.actions[a].dead && action->isDone()) {
                work.kill(work.actions[a]);
                action->stop();
            }
        }
    });
}

void Scheduler::noteIdle() {
    state().mayHaveIdle = true;
}

void Scheduler::compact() {
    if (!state().mayHaveIdle)
        return;
    state().mayHaveIdle = false;
    auto& registry = state().registry;
    size_t out = 0;
    // Packs the registry in place and in order: out never passes the slot being read. From A,
    // null, an idle B and C, it keeps A at 0 and C at 1, and B may enroll again later.
    for (Node* node : registry) {
        if (!node)
            continue;
        if (!node->work_->hasWork(node->updateScheduled_)) {
            node->work_->registryIndex = -1;
            continue;
        }
        node->work_->registryIndex = static_cast<long>(out);
        registry[out++] = node;
    }
    registry.resize(out);
}

void Scheduler::clear() {
    // Without the reset to -1, enroll() would take these nodes for enrolled and they would not be
    // served again.
    for (Node* node : state().registry)
        if (node)
            node->work_->registryIndex = -1;
    state().registry.clear();
    state().now = 0.0;
}

}  // namespace eng
