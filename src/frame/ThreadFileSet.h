#pragma once
// The per-thread object that owns the thread's file managers: Construct
// creates them on every thread but thread 1 (which creates its own in its
// main code, once the error reporter and settings are set up); Destruct
// destroys them. Called only by MainThreadInit and MainThreadTerm.

namespace quillora {

class ThreadFileSet {
 public:
  void Construct();
  void Destruct();
};

}  // namespace quillora
