#pragma once
// Severity, request and response codes by name, message ids by number, in
// test output and messages.

#include <ostream>

#include "framework/MessageId.h"
#include "framework/Severity.h"
#include "platform/thread/ProcedureRequest.h"

namespace quillora {

inline std::ostream& operator<<(std::ostream& os, Severity severity) {
  switch (severity) {
    case Severity::None: return os << "Severity::None";
    case Severity::User: return os << "Severity::User";
    case Severity::Program: return os << "Severity::Program";
    case Severity::Fatal: return os << "Severity::Fatal";
    case Severity::Cancel: return os << "Severity::Cancel";
    case Severity::Notify: return os << "Severity::Notify";
  }
  return os << "Severity(" << static_cast<int>(severity) << ")";
}

inline std::ostream& operator<<(std::ostream& os, MessageId id) {
  return os << "MessageId(" << static_cast<int>(id) << ")";
}

inline std::ostream& operator<<(std::ostream& os, Request request) {
  switch (request) {
    case Request::None: return os << "Request::None";
    case Request::Insert: return os << "Request::Insert";
    case Request::Change: return os << "Request::Change";
    case Request::Delete: return os << "Request::Delete";
    case Request::Select: return os << "Request::Select";
    case Request::Process: return os << "Request::Process";
    case Request::View: return os << "Request::View";
    case Request::Save: return os << "Request::Save";
  }
  return os << "Request(" << static_cast<int>(request) << ")";
}

inline std::ostream& operator<<(std::ostream& os, Response response) {
  switch (response) {
    case Response::None: return os << "Response::None";
    case Response::Completed: return os << "Response::Completed";
    case Response::Cancelled: return os << "Response::Cancelled";
  }
  return os << "Response(" << static_cast<int>(response) << ")";
}

}  // namespace quillora
