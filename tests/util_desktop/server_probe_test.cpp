#include <gtest/gtest.h>

#include "rig/http_server.h"
#include "util/path.h"
#include "util/server_probe.h"

namespace ostrel::util {
namespace {

using Servers = std::vector<std::wstring>;

// One test, because the address is read once in a process.
TEST(ServerProbe, AsksTheServerOfTheSettingsAndSplitsItsAnswer) {
  rig::HttpServer server;
  const std::wstring address = L"127.0.0.1:" + std::to_wstring(server.Port());
  ASSERT_TRUE(WritePrivateProfileStringW(L"Settings", L"ProbeServer", address.c_str(),
                                         GetModuleFolderPath(nullptr, L"Ostrel.ini").c_str()));

  const Servers untouched = {L"untouched"};
  const std::tuple<const char*, rig::HttpReply, Servers> cases[] = {
      {"two", {.body = "<p>Servers:a.example,b.example"}, {L"a.example", L"b.example"}},
      {"last is empty", {.body = "Servers:a,"}, {L"a", L""}},
      {"slow and too long",
       {.body = std::string(2070, ' ') + "Servers:one,twothree", .bytes_per_second = 5000},
       {L"one", L"tw"}},
      {"no names", {.body = "Servers:"}, untouched},
      {"no marker", {.body = "a,b"}, untouched},
      {"error", {.body = "Servers:a", .status = 500}, untouched},
  };
  for (const auto& [name, reply, expected] : cases) {
    server.Serve("/index.html", reply);
    Servers servers = untouched;
    EXPECT_EQ(ProbeServerList(L"mail", servers), expected != untouched) << name;
    EXPECT_EQ(servers, expected) << name;
  }

  for (const std::wstring& name : Servers{L"", L"a\rX: 1", L"a\nX: 1", std::wstring(2084, L'n')}) {
    Servers servers;
    EXPECT_FALSE(ProbeServerList(name, servers));
  }
  const std::vector<rig::HttpRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), std::size(cases));
  EXPECT_EQ(requests[0].Header("DPUName"), "mail");
  EXPECT_EQ(requests[0].Header("Pragma"), "no-cache");
  EXPECT_TRUE(requests[0].Header("User-Agent").value_or("").starts_with("Mozilla//4.0 ("));
}

}  // namespace
}  // namespace ostrel::util
