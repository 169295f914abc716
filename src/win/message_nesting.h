#pragma once

namespace ostrel::win {

/// The messages of one window object that are being handled, each inside the one before. It tells
/// a window procedure when the object may be given its final message, and whether a handler has
/// deleted the object meanwhile.
class MessageNesting {
 public:
  /// One message, for as long as its window procedure runs.
  class Level {
   public:
    explicit Level(MessageNesting& nesting) : nesting_(&nesting), outer_(nesting.innermost_) {
      nesting.innermost_ = this;
    }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    ~Level() {
      if (nesting_) nesting_->innermost_ = outer_;
    }

    bool IsObjectAlive() const { return nesting_ != nullptr; }
    bool IsOutermost() const { return outer_ == nullptr; }

   private:
    friend class MessageNesting;
    MessageNesting* nesting_;
    Level* outer_;
  };

  MessageNesting() = default;
  MessageNesting(const MessageNesting&) = delete;
  MessageNesting& operator=(const MessageNesting&) = delete;
  ~MessageNesting() {
    for (Level* level = innermost_; level; level = level->outer_) {
      level->nesting_ = nullptr;
    }
  }

 private:
  Level* innermost_ = nullptr;
};

}  // namespace ostrel::win
