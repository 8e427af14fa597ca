#pragma once
// Talking to the print server without waiting for it. A print server that
// stops answering holds each request up to PrintServerTimeout(); no window
// may wait that long, so a request made for one runs on a thread of its own.
//
// AskPrintServer(work) starts `work` (a function that opens its own
// PrintServerSession and returns what it learnt) on a new thread and returns
// at once. Its answer arrives through the QFuture: on the GUI thread, watch
// it with a QFutureWatcher (which delivers `finished` there and drops the
// answer when the watcher is gone first); on a program thread, poll
// isFinished() between its events.
//
// The thread owns only what `work` captured, so the asker may go away before
// the answer comes; the thread then ends once the server answers or its
// request times out. Callable from any thread.

#include <QFuture>
#include <QPromise>
#include <thread>
#include <utility>

namespace quillora {

template <class Work>
auto AskPrintServer(Work work) -> QFuture<decltype(work())> {
  using Answer = decltype(work());
  QPromise<Answer> promise;
  QFuture<Answer> future = promise.future();
  promise.start();
  std::thread([promise = std::move(promise), work = std::move(work)]() mutable {
    promise.addResult(work());
    promise.finish();
  }).detach();
  return future;
}

}  // namespace quillora
