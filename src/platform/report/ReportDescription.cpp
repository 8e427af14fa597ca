#include "platform/report/ReportDescription.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/DescriptionLine.h"
#include "platform/base/Resources.h"
#include "platform/picture/Picture.h"

namespace quillora {

namespace {

using Token = DescriptionToken;

class Parser {
 public:
  explicit Parser(std::string_view name) { d_.name = std::string(name); }

  Result<ReportDescription> Run(std::string_view text) {
    std::size_t pos = 0;
    bool sawReport = false;
    while (pos <= text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      pos = end + 1;
      ++line_;
      t_.clear();
      if (!TokenizeDescriptionLine(line, t_)) return Fail("a quoted text is not closed");
      if (t_.empty()) continue;
      const std::string& head = t_[0].text;
      Status s;
      if (t_[0].quoted) {
        s = Error("a statement cannot be a quoted text");
      } else if (head == "report") {
        if (sawReport) return Fail("a second report statement");
        if (t_.size() != 1) return Fail("report takes no values");
        sawReport = true;
      } else if (!sawReport) {
        return Fail("the description must start with report");
      } else if (head == "band") {
        s = Band();
      } else if (head == "control") {
        s = Control();
      } else if (control_) {
        s = ControlProperty();
      } else if (band_) {
        s = BandProperty();
      } else {
        s = ReportProperty();
      }
      if (!s.ok()) return s;
    }
    if (!sawReport) return Fail("the description must start with report");
    if (d_.bodyWidth <= 0 || d_.bodyHeight <= 0) return Fail("the report has no body");
    return d_;
  }

 private:
  Status Fail(const std::string& why) const {
    return Status::Error(PrintCode::ReportDescriptionBad,
                         "Report \"" + d_.name + "\", line " + std::to_string(line_) + ": " + why);
  }
  Status Error(const std::string& why) const { return Fail(why); }

  bool Ints(std::size_t from, std::size_t count, std::vector<int>& out, bool allowAuto) const {
    if (t_.size() < from + count) return false;
    out.clear();
    for (std::size_t i = from; i < from + count; ++i) {
      int v = 0;
      if (allowAuto && t_[i].text == "auto" && !t_[i].quoted) v = kReportAutoSize;
      else if (t_[i].quoted || !ParseDescriptionInt(t_[i].text, v)) return false;
      out.push_back(v);
    }
    return true;
  }

  Status Exactly(std::size_t n) const {
    if (t_.size() != n) return Fail(t_[0].text + " takes " + std::to_string(n - 1) + " value(s)");
    return {};
  }

  Status Font(ReportFont& font) const {
    if (t_.size() < 2 || !t_[1].quoted) return Fail("font needs a quoted face");
    font.face = t_[1].text;
    for (std::size_t i = 2; i < t_.size(); ++i) {
      const std::string& w = t_[i].text;
      int v = 0;
      if (w == "bold") font.weight = 700;
      else if (w == "italic") font.italic = true;
      else if (w == "underline") font.underline = true;
      else if ((w == "weight" || w == "color") && i + 1 < t_.size() && ParseDescriptionInt(t_[i + 1].text, v)) {
        (w == "weight" ? font.weight : font.color) = v;
        ++i;
      } else if (ParseDescriptionInt(w, v) && v > 0 && i == 2) font.points = v;
      else return Fail("font does not take \"" + w + "\"");
    }
    return {};
  }

  Status ReportProperty() {
    const std::string& head = t_[0].text;
    std::vector<int> v;
    if (head == "paper") {
      if (t_.size() != 3 || !Ints(1, 2, v, false) || v[0] <= 0 || v[1] <= 0)
        return Fail("paper takes a width and a height");
      d_.paperWidth = v[0];
      d_.paperHeight = v[1];
    } else if (head == "body") {
      if (t_.size() != 5 || !Ints(1, 4, v, false) || v[2] <= 0 || v[3] <= 0)
        return Fail("body takes x, y, width and height");
      d_.bodyX = v[0];
      d_.bodyY = v[1];
      d_.bodyWidth = v[2];
      d_.bodyHeight = v[3];
    } else if (head == "font") {
      return Font(d_.font);
    } else {
      return Fail("unknown report statement \"" + head + "\"");
    }
    return {};
  }

  Status Band() {
    if (t_.size() < 2 || t_.size() > 3) return Fail("band takes a kind and an optional label");
    ReportBand band;
    const std::string& kind = t_[1].text;
    if (kind == "header") band.kind = ReportBandKind::Header;
    else if (kind == "detail") band.kind = ReportBandKind::Detail;
    else if (kind == "footer") band.kind = ReportBandKind::Footer;
    else return Fail("unknown band kind \"" + kind + "\"");
    if (t_.size() == 3) band.label = t_[2].text;
    control_ = nullptr;
    if (band.kind == ReportBandKind::Header) {
      if (d_.header) return Fail("a second header band");
      d_.header = std::move(band);
      band_ = &*d_.header;
    } else if (band.kind == ReportBandKind::Footer) {
      if (d_.footer) return Fail("a second footer band");
      d_.footer = std::move(band);
      band_ = &*d_.footer;
    } else {
      // Pointers into `details` stay valid: controls are only added to the newest band.
      d_.details.push_back(std::move(band));
      band_ = &d_.details.back();
    }
    return {};
  }

  Status BandProperty() {
    std::vector<int> v;
    if (t_[0].text != "at") return Fail("unknown band statement \"" + t_[0].text + "\"");
    if (t_.size() != 5 || !Ints(1, 4, v, false) || v[2] < 0 || v[3] < 0)
      return Fail("at takes x, y, width and height");
    band_->x = v[0];
    band_->y = v[1];
    band_->width = v[2];
    band_->height = v[3];
    return {};
  }

  Status Control() {
    if (!band_) return Fail("a control before any band");
    if (t_.size() < 2 || t_.size() > 3) return Fail("control takes a kind and an optional label");
    static const std::pair<const char*, ReportControlKind> kKinds[] = {
        {"string", ReportControlKind::String}, {"varstring", ReportControlKind::VariableString},
        {"line", ReportControlKind::Line},     {"box", ReportControlKind::Box},
        {"check", ReportControlKind::Check},   {"text", ReportControlKind::Text}};
    ReportControl c;
    bool known = false;
    for (const auto& [word, kind] : kKinds)
      if (t_[1].text == word) {
        c.kind = kind;
        known = true;
      }
    if (!known) return Fail("unknown control kind \"" + t_[1].text + "\"");
    if (t_.size() == 3) c.label = t_[2].text;
    if (c.kind == ReportControlKind::Box) c.frameColor = kReportNoColor;
    band_->controls.push_back(std::move(c));
    control_ = &band_->controls.back();
    return {};
  }

  Status Color(int& out) const {
    if (t_.size() != 2) return Fail(t_[0].text + " takes a colour or none");
    if (t_[1].text == "none" && !t_[1].quoted) {
      out = kReportNoColor;
      return {};
    }
    int v = 0;
    if (!ParseDescriptionInt(t_[1].text, v) || v < 0 || v > 0xFFFFFF) return Fail("bad colour \"" + t_[1].text + "\"");
    out = v;
    return {};
  }

  // A control statement is looked up by name in this table; its handler
  // reads the statement's values into the current control.
  Status ControlProperty() {
    using C = ReportControl;
    using Handler = Status (*)(Parser&, C&);
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
      {"at", [](Parser& p, C& c) { return p.Placement(c); }},
      {"text", [](Parser& p, C& c) { return p.Word(c.text); }},
      {"picture", [](Parser& p, C& c) { return p.PictureWord(c.picture); }},
      {"use", [](Parser& p, C& c) { return p.Word(c.use); }},
      {"values", [](Parser& p, C& c) { return p.Word(c.trueValue); }},
      {"pagenumber", [](Parser& p, C& c) { return p.Switch(c.pageNumber); }},
      {"transparent", [](Parser& p, C& c) { return p.Switch(c.transparent); }},
      {"resize", [](Parser& p, C& c) { return p.Switch(c.resize); }},
      {"justify", [](Parser& p, C& c) { return p.JustifyWord(c.justify); }},
      {"font", [](Parser& p, C& c) { return p.Font(c.font); }},
      {"frame", [](Parser& p, C& c) { return p.Color(c.frameColor); }},
      {"fill", [](Parser& p, C& c) { return p.Color(c.fillColor); }},
      {"linewidth", [](Parser& p, C& c) { return p.LineWidth(c.lineWidth); }},
    };
    const std::string& head = t_[0].text;
    for (const auto& [name, handler] : kHandlers)
      if (head == name) return handler(*this, *control_);
    return Fail("unknown control statement \"" + head + "\"");
  }

  // at X Y [WIDTH HEIGHT]; a width or height may be auto.
  Status Placement(ReportControl& c) const {
    std::vector<int> v;
    if (t_.size() == 3 && Ints(1, 2, v, false)) {
      c.x = v[0];
      c.y = v[1];
    } else if (t_.size() == 5 && Ints(1, 4, v, true)) {
      c.x = v[0];
      c.y = v[1];
      c.width = v[2];
      c.height = v[3];
      if ((c.width < 0 && c.width != kReportAutoSize) || (c.height < 0 && c.height != kReportAutoSize))
        return Fail("a size cannot be negative");
    } else {
      return Fail("at takes x and y, and optionally width and height");
    }
    return {};
  }

  // A statement with exactly one value, taken as it stands.
  Status Word(std::string& out) const {
    if (auto s = Exactly(2); !s.ok()) return s;
    out = t_[1].text;
    return {};
  }

  Status PictureWord(std::string& out) const {
    if (auto s = Exactly(2); !s.ok()) return s;
    if (auto p = Picture::Parse(t_[1].text); !p.ok()) return Fail("bad picture: " + p.status().text());
    out = t_[1].text;
    return {};
  }

  // A statement with no value that turns a setting on.
  Status Switch(bool& on) const {
    if (auto s = Exactly(1); !s.ok()) return s;
    on = true;
    return {};
  }

  Status JustifyWord(Justify& out) const {
    if (auto s = Exactly(2); !s.ok()) return s;
    const std::string& w = t_[1].text;
    if (w == "left") out = Justify::Left;
    else if (w == "right") out = Justify::Right;
    else if (w == "center") out = Justify::Center;
    else return Fail("justify takes left, right or center");
    return {};
  }

  Status LineWidth(int& out) const {
    std::vector<int> v;
    if (t_.size() != 2 || !Ints(1, 1, v, false) || v[0] < 0) return Fail("linewidth takes a width");
    out = v[0];
    return {};
  }

  ReportDescription d_;
  ReportBand* band_ = nullptr;
  ReportControl* control_ = nullptr;
  std::vector<Token> t_;
  int line_ = 0;
};

}  // namespace

Result<ReportDescription> ParseReportDescription(std::string_view text, std::string_view name) {
  return Parser(name).Run(text);
}

Result<ReportDescription> LoadReportDescription(std::string_view name) {
  std::string path = "reports/" + std::string(name) + ".rpt";
  std::optional<std::string_view> text = EmbeddedResource(path);
  if (!text)
    return Status::Error(PrintCode::ReportDescriptionBad, "Report \"" + std::string(name) + "\": no description " + path);
  return ParseReportDescription(*text, name);
}

}  // namespace quillora
