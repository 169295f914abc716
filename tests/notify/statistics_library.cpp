#include <cstdint>
#include <cwchar>

// Stands in for the browser's statistics library. It lacks "CanReportURLEx" and "AddValue".

namespace {

constexpr size_t kCapacity = 100;
wchar_t last_value[kCapacity];

}  // namespace

extern "C" {

__declspec(dllexport) void* Initialize() { return last_value; }

__declspec(dllexport) void SetValue(const wchar_t* version, const wchar_t* key, intptr_t a,
                                    intptr_t b) {
  _snwprintf(last_value, kCapacity - 1, L"%s %s %d", version, key, static_cast<int>(a - b));
}

__declspec(dllexport) int SetPrivacyState(intptr_t a, intptr_t b) { return a - b; }
}
