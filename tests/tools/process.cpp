// Child processes with pipes, driven through poll so that no pipe can fill up and stall.
#include "tests/tools/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace sigil_test {

child_s spawn(const std::string& exe) {
  int in[2], out[2], err[2];
  // Closed on exec: a child started by another thread at the same time must not hold our pipes
  // open (our child would then never see the end of its input).
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
    throw std::runtime_error("pipe failed");
  // posix_spawn rather than fork: it does not copy the parent's page tables, which for a large
  // parent (a sanitizer build, several threads) takes long and stalls its other threads.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
  pid_t pid = -1;
  int failed = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (failed) {
    for (int fd : {in[1], out[0], err[0]})
      close(fd);
    throw std::runtime_error("cannot start " + exe);
  }
  signal(SIGPIPE, SIG_IGN);
  return child_s{pid, in[1], out[0], err[0]};
}

int finish(child_s& c, int seconds, bool* timed_out, result_s* r) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  rusage usage{};
  for (;;) {
    pid_t w = wait4(c.pid, &status, WNOHANG, &usage);
    if (w == c.pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(c.pid, SIGKILL);
      wait4(c.pid, &status, 0, &usage);
      if (timed_out) *timed_out = true;
      break;
    }
    usleep(1000);
  }
  if (r) {
    r->signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    auto seconds_of = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    r->cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

result_s run_with_input(const std::string& exe, const std::string& input, int seconds) {
  child_s c = spawn(exe);
  result_s r;
  fcntl(c.in, F_SETFL, O_NONBLOCK);
  size_t written = 0;
  if (input.empty()) {
    close(c.in);
    c.in = -1;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  char buf[1 << 16];
  while (c.out >= 0 || c.err >= 0) {
    pollfd fds[3];
    int n = 0;
    if (c.in >= 0) fds[n++] = {c.in, POLLOUT, 0};
    if (c.out >= 0) fds[n++] = {c.out, POLLIN, 0};
    if (c.err >= 0) fds[n++] = {c.err, POLLIN, 0};
    int ready = poll(fds, n, 100);
    if (std::chrono::steady_clock::now() > deadline) {
      r.timed_out = true;
      break;
    }
    if (ready <= 0) continue;
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      int fd = fds[i].fd;
      if (fd == c.in) {
        ssize_t w = write(fd, input.data() + written, input.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        if (w < 0 && errno != EAGAIN) written = input.size();
        if (written == input.size()) {
          close(c.in);
          c.in = -1;
        }
      } else {
        ssize_t got = read(fd, buf, sizeof buf);
        if (got > 0) {
          (fd == c.out ? r.out : r.err).append(buf, static_cast<size_t>(got));
        } else if (got == 0 || errno != EINTR) {
          close(fd);
          (fd == c.out ? c.out : c.err) = -1;
        }
      }
    }
  }
  for (int fd : {c.in, c.out, c.err})
    if (fd >= 0) close(fd);
  bool killed = false;
  r.status = finish(c, r.timed_out ? 0 : seconds, &killed, &r);
  r.timed_out = r.timed_out || killed;
  return r;
}

}  // namespace sigil_test
