#include "platform/ui/UseBinding.h"

#include <cstring>

#include "platform/base/Text.h"
#include "platform/picture/Picture.h"

namespace quillora {

namespace {
class TextBinding : public UseBinding {
 public:
  explicit TextBinding(std::string* v) : v_(v) {}
  std::string Get() const override { return *v_; }
  void Set(const std::string& value) override { *v_ = value; }

 private:
  std::string* v_;
};

class FieldBinding : public UseBinding {
 public:
  FieldBinding(char* f, std::size_t n) : f_(f), n_(n) {}
  std::string Get() const override { return std::string(TrimRight(std::string_view(f_, n_))); }
  void Set(const std::string& value) override {
    std::size_t n = value.size() < n_ ? value.size() : n_;
    std::memcpy(f_, value.data(), n);
    std::memset(f_ + n, ' ', n_ - n);
  }

 private:
  char* f_;
  std::size_t n_;
};

class NumberBinding : public UseBinding {
 public:
  explicit NumberBinding(std::int32_t* v) : v_(v) {}
  std::string Get() const override { return std::to_string(*v_); }
  void Set(const std::string& value) override { *v_ = static_cast<std::int32_t>(NumberOfText(value)); }

 private:
  std::int32_t* v_;
};

class FunctionBinding : public UseBinding {
 public:
  FunctionBinding(std::function<std::string()> g, std::function<void(const std::string&)> s)
      : get_(std::move(g)), set_(std::move(s)) {}
  std::string Get() const override { return get_(); }
  void Set(const std::string& value) override { set_(value); }

 private:
  std::function<std::string()> get_;
  std::function<void(const std::string&)> set_;
};
}  // namespace

std::shared_ptr<UseBinding> BindText(std::string* variable) { return std::make_shared<TextBinding>(variable); }
std::shared_ptr<UseBinding> BindField(char* field, std::size_t size) {
  return std::make_shared<FieldBinding>(field, size);
}
std::shared_ptr<UseBinding> BindNumber(std::int32_t* variable) { return std::make_shared<NumberBinding>(variable); }
std::shared_ptr<UseBinding> BindFunctions(std::function<std::string()> get,
                                          std::function<void(const std::string&)> set) {
  return std::make_shared<FunctionBinding>(std::move(get), std::move(set));
}

}  // namespace quillora
