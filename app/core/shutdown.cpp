/*
 * Keeps clean-up steps in one process-wide list and runs them grouped by stage. The begun flag,
 * shared by add() and run(), closes the list for good.
 */
#include "core/shutdown.h"

#include <utility>
#include <vector>

namespace orv::shutdown {

namespace {

struct Step {
    Stage stage;
    std::function<void()> run;
};

struct Steps {
    std::vector<Step> steps;
    bool begun = false;
};

// Never destroyed: a global made during the exit handlers may still add its step.
Steps& steps()
{
    static Steps* s = new Steps;
    return *s;
}

} // namespace

void add(Stage stage, std::function<void()> step)
{
    Steps& s = steps();
    if (!s.begun)
        s.steps.push_back({stage, std::move(step)});
}

void run()
{
    Steps& s = steps();
    if (s.begun)
        return;
    // Set before the first step, so a step that itself calls run() or add() changes nothing.
    s.begun = true;
    std::vector<Step> all = std::move(s.steps);
    s.steps.clear();
    for (const Stage stage : {Stage::Window, Stage::Network, Stage::State, Stage::Deferred, Stage::Database}) {
        for (Step& step : all) {
            if (step.stage == stage && step.run) {
                // The local copy dies after the call, releasing its captures before the next step
                // starts.
                auto work = std::move(step.run);
                step.run = nullptr;
                work();
            }
        }
    }
}

bool hasBegun() { return steps().begun; }

} // namespace orv::shutdown
