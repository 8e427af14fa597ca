#pragma once
// Internal to the report module: whole files written and read with every
// call checked, so that a full disk or a file cut short is an error, never a
// file that merely looks written.

#include <QByteArray>
#include <string>

namespace quillora::report_internal {

// Writes `data` to `path`: a new file (an error when it exists) or, with
// `replace`, over any file of that name. 0, or the errno of the call that
// failed (the file may then be left part-written).
int WriteWholeFile(const std::string& path, const QByteArray& data, bool replace = false);

// The whole content of `path` into `data`: 0, or the errno of the call that failed.
int ReadWholeFile(const std::string& path, QByteArray& data);

// The system's text for an errno value ("No space left on device").
std::string ErrorReason(int error);

}  // namespace quillora::report_internal
