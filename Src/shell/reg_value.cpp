/*
 * Wraps one registry value: the constructor opens or creates its key and keeps the handle, query
 * and set use that handle, and the destructor closes it.
 */
#include "shell/reg_value.h"

#include "platform/sys/file_api.h"
#include "platform/sys/registry.h"

RegValue::RegValue(HKEY root, const char* subKey, const char* valueName, DWORD type)
    : RegKeyRef{root, subKey != nullptr ? subKey : ""}, valueName_(valueName != nullptr ? valueName : ""),
      type_(type) {
    openResult_ = RegCreateKeyExA(root, this->subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    // A failed open leaves no handle to use or to close later.
    if (openResult_ != static_cast<LONG>(ERROR_SUCCESS)) key_ = nullptr;
}

RegValue::~RegValue() {
    if (key_ != nullptr) RegCloseKey(key_);
}

LONG RegValue::query(BYTE* buffer, DWORD* size) {
    if (key_ == nullptr) return openResult_;
    // Passing &type_ replaces the kept type with the one found, so a later set writes with that
    // type.
    return RegQueryValueExA(key_, valueName_.c_str(), nullptr, &type_, buffer, size);
}

LONG RegValue::set(const BYTE* data, DWORD size) {
    // Without a handle, the open's failure code stands in for a result.
    if (key_ == nullptr) return openResult_;
    return RegSetValueExA(key_, valueName_.c_str(), 0, type_, data, size);
}
