/*
 * Records the current folder, moves to another, and moves back when destroyed.
 */
#include "support/env_guard.h"

#include <filesystem>

namespace qorv::test {

CwdGuard::CwdGuard(const std::string& folder) : old_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(folder);
}

CwdGuard::~CwdGuard() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing.
    std::filesystem::current_path(old_, ec);
}

} // namespace qorv::test
