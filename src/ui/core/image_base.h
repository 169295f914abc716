#pragma once

#include <cstdint>

namespace ostrel::ui {

/// What images and text sprites have in common: pixels that can be given up.
class DSImageBase {
 public:
  DSImageBase(const DSImageBase&) = delete;
  DSImageBase& operator=(const DSImageBase&) = delete;

  virtual ~DSImageBase() = default;
  virtual int ReservedQuery() { return -1; }
  virtual bool IsValid() const = 0;
  virtual void Release() = 0;
  virtual uint32_t GetKind() const { return kind_; }
  /// 0 without a tag.
  virtual uint32_t GetTagValue() const { return tag_ ? *tag_ : 0; }

  /// The tag stays the caller's.
  void SetTag(const uint32_t* tag) { tag_ = tag; }

 protected:
  explicit DSImageBase(uint32_t kind = 0) : kind_(kind) {}

 private:
  uint32_t kind_;
  const uint32_t* tag_ = nullptr;
};

}  // namespace ostrel::ui
