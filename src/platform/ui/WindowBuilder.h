#pragma once
// Makes window models from descriptions: the embedded file
// "windows/<name>.win", or a description text.

#include <memory>
#include <string_view>

#include "platform/base/Status.h"
#include "platform/ui/Window.h"

namespace quillora {

// The window of the embedded description `name` ("about"), or an error
// (DescriptionCode::Bad) naming the fault: no such description, a syntax fault,
// an unknown control kind, an unknown icon, cursor or picture file, or a bad
// picture. Controls of kinds ControlKindRegistry does not build are left out,
// with the controls inside them. Called on the thread that will own the window.
Result<std::unique_ptr<Window>> BuildWindow(std::string_view name);

// As BuildWindow, from a description text.
Result<std::unique_ptr<Window>> BuildWindowFromText(std::string_view text, std::string_view name);

}  // namespace quillora
