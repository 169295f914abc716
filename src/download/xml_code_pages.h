#pragma once

#include <expat.h>

namespace ostrel::download {

/// For `XML_SetUnknownEncodingHandler`: reads an encoding that the parser lacks through the
/// Windows code page of its name, ISO-8859-1 to -16, windows-1250 to -1258, and GBK, which holds
/// GB2312. Any other name, or a code page that the system lacks, fails the parse. Never throws.
int ReadThroughCodePage(void* unused, const XML_Char* name, XML_Encoding* info) noexcept;

}  // namespace ostrel::download
