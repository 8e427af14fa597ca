#pragma once
// The control kinds of the framework's own windows, entered into the
// ControlKindRegistry by the program modules that open those windows (from
// their ProcedureModuleInit), as each module enters the kinds of its own
// window: a module that lists the notes and runs a query enters the query
// dialog's, the note form the date picker's, a report the preview's and its
// progress window's. Safe to call more than once; thread-safe.

namespace quillora {

// "DatePicker": the calendar of the note form's Calendar button.
void EnterDatePickerControlKinds();
// "qbe": the query dialog.
void EnterQueryDialogControlKinds();
// "PagePreview", "PreviewJump", "PreviewDisplay", "PreviewAskPages": the print preview and its dialogs.
void EnterPreviewControlKinds();
// "ReportProgress": a report's progress window.
void EnterReportProgressControlKinds();

}  // namespace quillora
