#pragma once
// The end of the process, in a fixed order, while the application object still lives. Each
// global that holds windows, Qt objects, subscriptions or threads adds its clean-up here when it
// is made; the host (once its window has gone) and the test main (once the tests have run) call
// run(). Nothing is left for the exit handlers, which run after the application object is gone
// and in no order the program chooses.
#include <functional>

namespace orv::shutdown {

// The order the steps run in.
enum class Stage {
    Window,   // the window, its screens and the platform services
    Network,  // replies still in flight end as aborted while what they report to still lives
    State,    // the application state and the hooks that reach it
    Deferred, // work queued for the next turn is dropped; from here on deferring does nothing
    Database, // the local database, closed and removed on its own thread, which then stops
};

// Adds a step. Within a stage the steps run in the order they were added. A step added once
// run() has begun is not run: the global that adds it then keeps its own end.
void add(Stage stage, std::function<void()> step);

// Runs every step once, stage by stage; later calls do nothing. UI thread only.
void run();

// True from the moment run() begins.
bool hasBegun();

} // namespace orv::shutdown
