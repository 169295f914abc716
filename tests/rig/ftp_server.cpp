#include "rig/ftp_server.h"

#include "rig/wait.h"
#include "util/split.h"
#include "util/text.h"

namespace ostrel::rig {

std::vector<std::string> FtpServer::Commands(std::string_view prefix) const {
  const win::Locked locked(lock_);
  std::vector<std::string> commands = commands_;
  std::erase_if(commands, [&](const std::string& line) { return !line.starts_with(prefix); });
  return commands;
}

void FtpServer::Talk(Socket& control) {
  if (script_.trickles_greeting) return TrickleGreeting(control);
  if (Stalls("220")) return Stall(control);
  control.Write("220 Scripted\r\n");
  Transfer transfer;
  while (const std::optional<std::string> line = control.ReadUntil("\r\n")) {
    {
      const win::Locked locked(lock_);
      commands_.push_back(*line);
    }
    if (Stalls(line->substr(0, line->find(' ')))) return Stall(control);
    if (script_.restart_stall.count() > 0 && line->starts_with("REST ") && *line != "REST 0") {
      control.Pause(script_.restart_stall);
      return;
    }
    const std::string reply = Answer(control, *line, transfer);
    const bool ends_transfer = reply.starts_with("226") || reply.starts_with("426");
    if (ends_transfer && Stalls("226")) return Stall(control);
    control.Write(reply + "\r\n");
  }
}

bool FtpServer::Stalls(std::string_view command) const {
  return !command.empty() && command == script_.stalls_at && !let_go_.Wait({});
}

void FtpServer::Stall(Socket& control) const {
  constexpr win::Milliseconds kLook{50};
  while (!let_go_.Wait(kLook) && control.Pause(kLook)) {
  }
}

void FtpServer::TrickleGreeting(Socket& control) const {
  constexpr win::Milliseconds kByteInterval{100};
  constexpr std::string_view kLine = "220-Welcome\r\n";
  for (size_t sent = 0; control.Write(kLine.substr(sent % kLine.size(), 1)); ++sent) {
    if (!control.Pause(kByteInterval)) return;
  }
}

std::string FtpServer::Answer(Socket& control, const std::string& line, Transfer& transfer) const {
  const std::vector<std::string> words = util::SplitAtCharA(line, ' ');
  const std::string& verb = words.front();
  if (verb == "USER") return "331 Password, please";
  if (verb == "PASS") return "230 Logged in";
  if (verb == "TYPE") return "200 Type set";
  if (verb == "PORT") {
    const std::vector<std::string> bytes = util::SplitAtCharA(words.at(1), ',');
    transfer.client_port = MAKEWORD(std::stoi(bytes.at(5)), std::stoi(bytes.at(4)));
    return "200 PORT command successful";
  }
  if (verb == "PASV") {
    const int port = transfer.listener.emplace(Socket::Listen(server_.StopEvent())).Port();
    return util::FormatNarrow("227 Passive (127,0,0,1,%d,%d)", HIBYTE(port), LOBYTE(port));
  }
  if (verb == "REST" && (!script_.refuses_restarts || words.at(1) == "0")) {
    transfer.offset = std::stoull(words.at(1));
    return "350 Restarting";
  }
  return verb == "RETR" ? Send(control, transfer) : "502 Not here, not even after 350 tries";
}

std::string FtpServer::Send(Socket& control, Transfer& transfer) const {
  if (script_.passive_only && !transfer.listener) return "425 Cannot open a data connection";
  control.Write("150 Sending\r\n");
  std::optional<Socket> data = transfer.listener
                                   ? transfer.listener->Accept()
                                   : Socket::Connect(transfer.client_port, server_.StopEvent());
  const std::string_view bytes = std::string_view(script_.file.body).substr(transfer.offset);
  // Wine does not count a file as open until its first byte has come.
  if (data && data->Write(bytes.substr(0, 1))) {
    WaitUntil([&] { return Commands("REST").size() >= script_.awaited_restarts; });
    SendBody(*data, bytes.substr(1), script_.file);
  }
  return data && script_.file.fault == Fault::kNone ? "226 Done" : "426 Broken off";
}

}  // namespace ostrel::rig
