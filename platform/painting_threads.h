// Qt's raster paint engine hands large fills, scaled images and image
// conversions to the global thread pool and waits until they are done. A pool
// thread that cannot start (the address space or the thread count is at its
// limit) never runs its part, and the window would wait for it for ever; the
// pool gives no way to keep that work on the window's own thread. So the
// threads painting uses are started once, at start-up, while they can be, and
// kept for the program's life: no paint ever waits for a thread to start.
#pragma once

namespace tulvarine::platform {

// Start-up, GUI thread, before anything is painted: starts the pool's threads
// (a few, with small stacks: painting needs little of either) and keeps them
// (they never expire). Waits until they run, at most a few seconds when some
// cannot start. Calling it again starts none that already run.
void KeepPaintingThreads();

}  // namespace tulvarine::platform
