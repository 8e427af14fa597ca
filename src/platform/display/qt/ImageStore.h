#pragma once
// The pictures that windows name: icons, cursors and bitmaps, drawn as PNG
// data under resources/images and embedded into the program. A name is found
// as the window descriptions give it, without regard to case and without the
// leading '~' that marks a linked-in picture: "~brevin.ico" is
// images/brevin.ico, its 16-pixel drawing images/16/brevin.ico. Built-in
// images are named with a leading '*' ("*ok": images/builtin/ok.png and
// images/builtin/16/ok.png). A name that is an absolute path ("/tmp/x/p1.png")
// is a picture file on disk, such as a page image of the print preview: it is
// read from there, and read again whenever the file has changed since. GUI
// thread only.

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <list>
#include <map>
#include <string>

namespace quillora {

class ImageStore {
 public:
  // The icon named `name` (both drawn sizes), or a null icon when there is no
  // such picture. "*help" is the desktop style's question mark when the style
  // has one, else our own.
  QIcon Icon(const std::string& name);

  // The picture at its drawn (largest) size, or a null pixmap. A file on disk
  // as it is now: a file rewritten since its last reading is read again.
  QPixmap Picture(const std::string& name);

  // True when `name` names a picture file on disk (an absolute path).
  static bool IsFile(const std::string& name);

  // The cursor named `name`: a built-in "*wait", "*arrow", "*ibeam", "*cross",
  // "*hand", "*size" or a cursor picture ("~hand.cur"). False for an unknown name.
  bool Cursor(const std::string& name, QCursor& cursor);

  // The embedded path (below resources/) that `name` refers to, "" for none.
  static std::string ResourcePath(const std::string& name);

 private:
  // A picture file on disk as last read, and the file's state then.
  struct FilePicture {
    std::string path;
    std::int64_t modified = 0;  // last write time, nanoseconds
    std::uintmax_t size = 0;
    QPixmap pixmap;
  };
  QPixmap FromFile(const std::string& path);

  std::map<std::string, QIcon> icons_;  // embedded and built-in pictures only
  std::list<FilePicture> files_;        // most recently used first, at most kFileCache
  static constexpr std::size_t kFileCache = 32;
};

}  // namespace quillora
