#include "platform/base/LastError.h"

#include <string>

namespace quillora {

namespace {
thread_local LastRuntimeError tLastError;
}

void SetLastError(std::int32_t code, std::string_view text, std::string_view storeCode,
                  std::string_view storeText) {
  tLastError.code = code;
  tLastError.text.assign(text);
  tLastError.storeCode.assign(storeCode);
  tLastError.storeText.assign(storeText);
}

void SetLastError(const Status& failed, std::string_view storeCode, std::string_view storeText) {
  SetLastError(failed.shownCode(), failed.text(), storeCode, storeText);
}

void SetLastError(const Status& failed) {
  SetLastError(failed, std::to_string(failed.shownCode()), failed.text());
}

void ClearLastError() { tLastError = LastRuntimeError{}; }

LastRuntimeError LastError() { return tLastError; }

}  // namespace quillora
