#pragma once
// The messages of the error reporter's table, by what they say. A message is
// raised by its MessageId, never by a bare number; the value is the number the
// table stores it under (DefaultMessages.cpp), which the help pages and users
// know it by, so values never change. Only the table's packing and reading
// turn an id into its stored number and back.

#include <cstdint>

namespace quillora {

// One enumerator per entry of the built-in table (no message has number 32).
// Comments give the box's title where the name does not.
enum class MessageId : std::uint16_t {
  RecordRetrievalError = 1,               // a record could not be read; back to the previous window
  AccessDenied = 2,                       // no write access to %File: opened read-only
  RecordAdded = 3,
  RecordInsertError = 4,
  AddNewRecord = 5,                       // "Add New Record?": no record matches %Field
  FileReadError = 6,                      // "File Access Error": %File could not be read
  ChangedByAnotherStation = 7,            // "Record Was Not Updated"
  ChangedByAnotherStationRecall = 8,      // "Record Was Not Updated": shown now, Ctrl+H recalls the user's
  ChangedOrDeletedByAnotherStation = 9,   // "Record Retrieval Error"
  ChangesWillBeLost = 10,
  ConfirmDelete = 11,
  FileCreationError = 12,
  RecordNotDeleted = 13,
  FormCannotChange = 14,                  // "Invalid Request": this form cannot change a record
  DuplicateKey = 15,
  FieldContentsError = 16,                // the value entered in %Field is not allowed: %Message
  ValueNotOffered = 17,                   // "Value Error": %Field must be one of the values offered
  ValueBelowRange = 18,                   // "Range Error": at least %Message
  ValueAboveRange = 19,                   // "Range Error": at most %Message
  ValueOutsideRange = 20,                 // "Range Error": between %Message
  FileLoadError = 21,
  PageNotConverted = 22,                  // a report page could not be converted: %Message
  FormCannotInsert = 23,                  // "Invalid Request": this form cannot insert a record
  TransactionCancelled = 24,
  NoRecords = 25,
  FileOpenError = 26,                     // "File Access Error": %File could not be opened (fatal)
  ProcedureNotDefined = 27,
  RecordNotUpdated = 28,
  KeyNotBuilt = 29,
  InvalidKey = 30,                        // %File's key file must be rebuilt
  RecordHeldByAnotherStation = 31,        // "Record not read"
  ReferencedRecordNotDeleted = 33,        // "Referential Integrity Delete Error"
  ReferencedRecordNotChanged = 34,        // "Referential Integrity Update Error"
  AutoIncrementError = 35,
  RecordDeleteError = 36,                 // a question: try to delete it again?
  RecordUpdateError = 37,                 // a question: try to save again?
  SaveRecord = 38,                        // a question: save the changes?
  BeginningOfFile = 39,
  EndOfFile = 40,
  FormCannotDelete = 41,                  // "Invalid Request": this form cannot delete a record
  FileUsageError = 42,                    // %File used before it was opened (fatal)
  ViewOpenError = 43,                     // filter and range limits ignored
  UnsupportedQbeColumn = 44,              // a saved query column is dropped
  MailNotSent = 45,
  ArticleNotPosted = 46,
  NetworkConnectionFailed = 47,
  PageRecordNotConvertible = 48,
  PageDrawingIncomplete = 49,
  PageDrawingTooLarge = 50,
  PageNotADrawing = 51,
  ReportCommentNotSaved = 52,
  ReportCommentNotRead = 53,
};

}  // namespace quillora
