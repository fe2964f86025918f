// Compact JSON built straight into one string, for answers that may run to many megabytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view name);

  JsonWriter& String(std::string_view text);
  JsonWriter& Int(std::int64_t value);
  // Fixed number of decimals, so the same value always reads the same.
  JsonWriter& Number(double value, int decimals = 2);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();
  // Splices a finished JSON value in as it is.
  JsonWriter& Raw(std::string_view json);

  // A member with its value in one call: w.Field("name", "Zoë").
  template <typename T>
  JsonWriter& Field(std::string_view name, const T& value) {
    Key(name);
    return Value(value);
  }

  std::string& Out() { return out_; }
  std::size_t Size() const { return out_.size(); }
  void Reserve(std::size_t bytes) { out_.reserve(bytes); }

 private:
  JsonWriter& Value(std::string_view text) { return String(text); }
  JsonWriter& Value(const std::string& text) { return String(text); }
  JsonWriter& Value(const char* text) { return String(text); }
  JsonWriter& Value(bool value) { return Bool(value); }
  JsonWriter& Value(int value) { return Int(value); }
  JsonWriter& Value(std::int64_t value) { return Int(value); }
  JsonWriter& Value(double value) { return Number(value); }
  JsonWriter& Value(std::nullptr_t) { return Null(); }

  void Separate();

  std::string out_;
  std::vector<bool> first_;  // per open container: nothing written in it yet
  bool after_key_ = false;
};

}  // namespace sandbox
