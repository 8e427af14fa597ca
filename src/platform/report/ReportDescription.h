#pragma once
// A report as its description file gives it (resources/reports/<name>.rpt,
// format in resources/reports/README.md): the paper, the page body, the
// header, detail and footer bands and their controls. All positions and sizes
// are thousandths of an inch. Plain data: no Qt, no drawing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"
#include "platform/display/WindowView.h"
#include "platform/report/PrintCode.h"

namespace quillora {

// A width or height left to the control's natural size.
inline constexpr int kReportAutoSize = -1;
// Colours are 0x00BBGGRR; kReportNoColor draws nothing (a transparent fill).
inline constexpr int kReportNoColor = -1;

enum class ReportControlKind {
  String,          // constant text
  VariableString,  // a bound value shown through a picture (or the page number)
  Line,            // from (x, y) by (width, height); width 0 vertical, height 0 horizontal
  Box,             // frame and fill
  Check,           // a box ticked when the bound value equals the ticked value, then its text
  Text,            // a bound text wrapped in the control's width; may grow downward
};

struct ReportFont {
  std::string face;     // as written; drawn with DesktopFontFace(face)
  int points = 0;       // 0: the report's font size
  int weight = 0;       // 0: the report's weight; 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  int color = kReportNoColor;  // kReportNoColor: black
};

struct ReportControl {
  ReportControlKind kind = ReportControlKind::String;
  std::string label;         // "?SNO:TOPIC"; may be empty
  int x = 0;
  int y = 0;
  int width = kReportAutoSize;
  int height = kReportAutoSize;
  std::string text;          // String and Check: the caption (UTF-8)
  std::string picture;       // VariableString: "@s60", "@d17", "pPage <<<#p"; empty shows the value as it is
  std::string use;           // the value source's name ("SNO:TOPIC"); empty none
  bool pageNumber = false;   // VariableString: shows the current page number instead of a value
  std::string trueValue = "Y";   // Check: the value that ticks it
  ReportFont font;           // face empty: the report's font
  Justify justify = Justify::Left;
  bool transparent = false;  // no background under the text
  bool resize = false;       // Text: grows downward to hold all its text
  int frameColor = 0;        // Line, Box: the pen; kReportNoColor draws no frame
  int fillColor = kReportNoColor;  // Box (and a text's background unless transparent)
  int lineWidth = 0;         // pen width in thousandths; 0 the thinnest line
};

enum class ReportBandKind { Header, Detail, Footer };

struct ReportBand {
  ReportBandKind kind = ReportBandKind::Detail;
  std::string label;   // "?DETAIL"
  int x = 0;           // header and footer: on the paper; detail: from the body's left edge
  int y = 0;           // header and footer: on the paper; detail: ignored (bands stack in the body)
  int width = 0;
  int height = 0;      // the declared height; a band is never printed shorter
  std::vector<ReportControl> controls;
};

struct ReportDescription {
  std::string name;
  int paperWidth = 8500;   // US Letter unless the description says otherwise
  int paperHeight = 11000;
  int bodyX = 0, bodyY = 0, bodyWidth = 0, bodyHeight = 0;  // where detail bands go
  ReportFont font{"Arial", 10, 400, false, false, kReportNoColor};
  std::optional<ReportBand> header;
  std::optional<ReportBand> footer;
  std::vector<ReportBand> details;  // band number n is details[n - 1]
};

// The description in `text`, named `name`; an error
// (PrintCode::ReportDescriptionBad) naming the description, the line and the
// fault: an unknown statement, kind or property, a bad number, a missing value,
// a second header or footer, a control before any band, a bad picture, or no
// body.
Result<ReportDescription> ParseReportDescription(std::string_view text, std::string_view name);

// The embedded description "reports/<name>.rpt", or an error as above (also
// when no such file was embedded).
Result<ReportDescription> LoadReportDescription(std::string_view name);

}  // namespace quillora
