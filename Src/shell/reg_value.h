// One registry value under a key: the key is opened (or made) when the object is built and closed
// when it goes.
#pragma once

#include <string>

#include "platform/win/types.h"

// Where a key lives: its root and the path below it.
struct RegKeyRef {
    HKEY root = nullptr;
    std::string subKey;
};

class RegValue : private RegKeyRef {
  public:
    // Copies both texts, then opens root\subKey with all access, creating it when missing.
    RegValue(HKEY root, const char* subKey, const char* valueName, DWORD type);
    ~RegValue();
    RegValue(const RegValue&) = delete;
    RegValue& operator=(const RegValue&) = delete;

    // Reads the value into buffer; size gives the room and comes back as the size of the value.
    // The type found is kept. Returns the registry's result code, or the code of the failed open.
    LONG query(BYTE* buffer, DWORD* size);
    // Stores the value with this object's type.
    LONG set(const BYTE* data, DWORD size);

    DWORD type() const { return type_; }
    // The opened key; null when opening failed.
    HKEY key() const { return key_; }
    LONG openResult() const { return openResult_; }

  private:
    HKEY key_ = nullptr;
    std::string valueName_;
    DWORD type_;
    LONG openResult_;
};
