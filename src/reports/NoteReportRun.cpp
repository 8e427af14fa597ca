#include "reports/NoteReportRun.h"

#include <memory>
#include <string>

#include "frame/FileStructure.h"
#include "frame/NoteFiles.h"
#include "framework/ErrorReporter.h"
#include "framework/ProcedureRunner.h"
#include "framework/RecordNames.h"
#include "framework/RelationManager.h"
#include "framework/SettingsStore.h"
#include "platform/ui/UseBinding.h"
#include "platform/ui/Window.h"

namespace quillora {

namespace {

constexpr const char* kProgressWindow = "ReportProgress";
constexpr const char* kReportErrorCaption = "Report Error";
constexpr const char* kDetailBand = "?DETAIL";
constexpr int kFirstField = 1;

// A field of the record buffer as the report shows it: a text as stored, a
// date as its day number.
std::shared_ptr<UseBinding> FieldBinding(const RecordLayout& layout, std::size_t field, char* buffer) {
  const FieldDesc& f = layout.fields()[field];
  if (f.kind != FieldKind::kDate) return BindField(buffer + f.offset, f.size);
  const RecordLayout* l = &layout;
  return BindFunctions([l, field, buffer] { return RecordFieldValue(*l, field, buffer).AsText(); },
                       [](const std::string&) {});
}

}  // namespace

NoteReportController::NoteReportController(NoteReportParts& parts, RecordProcessor& process)
    : ReportController(parts.progressWindow), parts_(parts), process_(process) {}

Severity NoteReportController::WindowInit() {
  const NoteReportSettings& s = parts_.settings;
  if (Severity r = InitBegin(s.procedure, kFirstField); r != Severity::None) return r;
  RelationManager* relation = s.relation();
  if (!relation) return Severity::Fatal;
  opened_ = relation;
  SetFilesOpened(true);
  if (Severity r = relation->RelationOpen(); r != Severity::None) return r;
  InitOpen(/*withResizer=*/false);
  window().SetTimer(kReportTimer);
  parts_.step.KeyScaleInit(kReportStepClasses, KeyScaleCharacterSetMode);
  process_.ProcessInit(parts_.view, *relation, parts_.names, window(), progress_control::kPercentText,
                       note_field::kReminder, &parts_.step, &parts_.progress);
  process_.SetValueCaseSensitive(false);
  process_.ViewDefineOrder(s.key);
  WindowAddButtonAction(progress_control::kCancel, Response::Cancelled);
  ReportInit(process_, parts_.report, &parts_.preview);
  window().SetText(progress_control::kUserString, "");
  process_.ProcessQuickScan(true);
  parts_.preview.PreviewSetSettings(AppSettings());
  parts_.preview.SetUserZoomAllowed(true);
  DeferProgressWindow(0);
  SetWaitCursorWhileHidden(s.waitCursor);
  if (s.limitOnProcess && OriginalRequest() == Request::Process) {
    DeferProgressWindow(kHiddenForGood);
    process_.ViewLimitToField(note_field::kTopic);
  }
  WindowArmKeys();
  InitHelp(HelpTopics::FileOnly);
  return Severity::None;
}

Severity NoteReportController::WindowShutdown() {
  if (Severity r = ReportController::WindowShutdown(); r != Severity::None) return r;
  if (FilesOpened() && opened_) opened_->RelationClose();
  SetFilesOpened(false);
  parts_.step.KeyScaleKill();
  ShutdownEnd();
  return Severity::None;
}

Severity PrintDetailBand(Report& report, Severity base) {
  Status printed = report.PrintBand(kDetailBand);
  if (printed.ok()) return base;
  AppErrorReporter().ErrorRaiseWithMessage(MessageId::PageNotConverted, printed.text());
  return Severity::Fatal;
}

Severity DetailBandProcess::ProcessOnRecord() { return PrintDetailBand(report_, RecordProcessor::ProcessOnRecord()); }

Response RunNoteReport(const NoteReportSettings& settings, RecordView& view,
                       const std::function<Response(NoteReportParts&)>& run) {
  Result<ReportDescription> description = LoadReportDescription(settings.description);
  const ProcedureWindow steps{.description = kProgressWindow,
                              .errorCaption = kReportErrorCaption,
                              .missing = description.ok() ? "" : description.status().text()};
  return RunProcedureWindow(steps, [&](Window& window) {
    std::int32_t progress = 0;
    window.Bind(progress_control::kThermometer, BindNumber(&progress));

    FileStructure& file = settings.structure();
    const RecordLayout& layout = file.file().layout();
    Report report(std::move(description.value()));
    for (std::size_t field = 0; field < layout.fields().size(); ++field)
      report.Bind(std::string(settings.prefix) + ":" + layout.fields()[field].name,
                  FieldBinding(layout, field, file.buffer()));
    NameTable names;
    AddRecordNames(names, layout, settings.prefix, file.buffer());

    KeyScale step;
    PagePreview preview;
    NoteReportParts parts{settings, window, report, step, preview, progress, names, view};
    return run(parts);
  });
}

Response RunNoteReport(const NoteReportSettings& settings, RecordView& view, Request request) {
  return RunNoteReport(settings, view, [request](NoteReportParts& parts) {
    DetailBandProcess process(parts.report);
    NoteReportController report(parts, process);
    return report.WindowRun(request);
  });
}

}  // namespace quillora
