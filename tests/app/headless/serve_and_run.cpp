// qm-serve-run: serves a folder over HTTP on 127.0.0.1 while it runs one command, so a headless
// script can point the game at it with `--set key=http://127.0.0.1:{port}/...`.
//
//   qm-serve-run --root DIR [--expect-request PATH]... -- COMMAND [ARGS...]
//
// `{port}` in the command's arguments becomes the server's port. Every request is written to
// standard error. The exit status is the command's, or 3 when an expected path was never asked
// for (the game never reached the server).
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  std::string root;
  std::vector<std::string> expected, command;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--" && command.empty()) {
      command.assign(argv + i + 1, argv + argc);
      break;
    }
    if (a == "--root" && i + 1 < argc) {
      root = argv[++i];
    } else if (a == "--expect-request" && i + 1 < argc) {
      expected.emplace_back(argv[++i]);
    } else {
      std::cerr << "usage: qm-serve-run --root DIR [--expect-request PATH]... -- COMMAND...\n";
      return 2;
    }
  }
  if (root.empty() || command.empty()) {
    std::cerr << "qm-serve-run: --root and a command are required\n";
    return 2;
  }

  httplib::Server server;
  if (!server.set_mount_point("/", root)) {
    std::cerr << "qm-serve-run: cannot serve \"" << root << "\"\n";
    return 2;
  }
  std::mutex mu;
  std::set<std::string> asked;
  server.set_logger([&](const httplib::Request& req, const httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    asked.insert(req.path);
    std::cerr << "qm-serve-run: " << req.method << " " << req.path << " " << res.status << "\n";
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    std::cerr << "qm-serve-run: cannot listen on 127.0.0.1\n";
    return 2;
  }
  std::thread serving([&] { server.listen_after_bind(); });

  const std::string portText = std::to_string(port);
  std::vector<std::string> args;
  for (std::string a : command) {
    for (size_t at; (at = a.find("{port}")) != std::string::npos;) a.replace(at, 6, portText);
    args.push_back(std::move(a));
  }
  std::vector<char*> cargs;
  for (auto& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);

  int rc = 2;
  pid_t child = 0;
  if (posix_spawnp(&child, cargs[0], nullptr, nullptr, cargs.data(), environ) != 0) {
    std::cerr << "qm-serve-run: cannot run \"" << args[0] << "\"\n";
  } else {
    int status = 0;
    if (waitpid(child, &status, 0) == child)
      rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  server.stop();
  serving.join();

  for (const auto& path : expected) {
    if (!asked.count(path)) {
      std::cerr << "qm-serve-run: nothing asked for " << path << "\n";
      if (rc == 0) rc = 3;
    }
  }
  return rc;
}
