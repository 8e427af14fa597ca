#pragma once
// The one way a window or report procedure runs. A procedure is a core that
// serves a request and answers a response; RunProcedure is the only code
// (besides the thread's own set-up) that reads the thread's PendingRequest
// and writes its LastResponse, and RunProcedureWindow holds the steps every
// procedure's window shares. Everything here runs on the procedure's thread.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/thread/ProcedureRequest.h"

namespace quillora {

class Window;

// A procedure's core: serves `request` on the calling thread and answers
// Response::Completed or Response::Cancelled. It never touches the thread's
// PendingRequest or LastResponse.
using ProcedureCore = Response (*)(Request request);

// Runs `core` as the calling thread's procedure: takes the thread's
// PendingRequest (leaving Request::None there and Response::None in
// LastResponse while it runs), hands it to `core` and leaves the answer in
// LastResponse. Outside a program thread the request is Request::None and the
// answer goes nowhere.
void RunProcedure(ProcedureCore core);

// Calls procedure `core` for `request` from a procedure on the same thread,
// through the thread's PendingRequest and LastResponse as RunProcedure takes
// them; answers the procedure's response.
Response CallProcedure(ProcedureCore core, Request request);

// One procedure a window runs by number (WindowController::WindowRunChild).
struct ChildProcedure {
  std::uint16_t number;
  ProcedureCore core;
};

// Calls the procedure numbered `number` in `table` for `request`
// (CallProcedure); Response::Cancelled when the table has none by that number.
Response CallChildProcedure(std::span<const ChildProcedure> table, std::uint16_t number, Request request);

// What a procedure's window needs before it may run.
struct ProcedureWindow {
  std::string_view description;  // the window description to build (resources/windows/<name>.win)
  std::string_view errorCaption;  // the caption of the stop box that says it cannot run
  std::string missing;  // what else the procedure lacks, as that box's text; empty when nothing
};

// The steps every procedure's window shares: builds the window; when its
// description does not build (its error text) or `window.missing` names a
// lack, shows that text in a stop box captioned `window.errorCaption`, waits
// for the box to be closed and answers Response::Cancelled without running.
// Otherwise answers what `run` answers; the window closes after `run` has
// returned, so whatever `run` made (the controller) is gone by then.
Response RunProcedureWindow(const ProcedureWindow& window, const std::function<Response(Window&)>& run);

}  // namespace quillora
