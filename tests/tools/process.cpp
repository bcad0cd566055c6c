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

namespace {

// In the child: puts `s` in place of standard stream `target`; `ends` are the pipe's two ends.
void connect(const stream_s& s, int target, const int ends[2], bool child_reads) {
  if (s.kind == stream_s::kPipe)
    dup2(ends[child_reads ? 0 : 1], target);
  else if (s.kind == stream_s::kDescriptor)
    dup2(s.fd, target);
  else
    close(target);
}

}  // namespace

child_s spawn(const std::string& exe, const options_s& options) {
  // Ours: a child whose reader went away must not end us. Set before the child starts, so that
  // one asked to start with the signal ignored inherits it.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  // Closed on exec: a child started by another thread at the same time must not hold our pipes
  // open (our child would then never see the end of its input).
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
    throw std::runtime_error("pipe failed");
  pid_t pid = -1;
  if (options.address_space) {
    // A bound on the child's memory is set between fork and exec, which posix_spawn cannot do.
    pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      connect(options.in, 0, in, true);
      connect(options.out, 1, out, false);
      connect(options.err, 2, err, false);
      rlimit r;
      getrlimit(RLIMIT_AS, &r);
      r.rlim_cur = options.address_space;
      if (!options.soft_only) r.rlim_max = options.address_space;
      if (setrlimit(RLIMIT_AS, &r) != 0) _exit(126);
      signal(SIGPIPE, options.sigpipe_ignored ? SIG_IGN : SIG_DFL);
      execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  } else {
    // posix_spawn rather than fork: it does not copy the parent's page tables, which for a large
    // parent (a sanitizer build, several threads) takes long and stalls its other threads.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    auto place = [&](const stream_s& s, int target, int end) {
      if (s.kind == stream_s::kPipe)
        posix_spawn_file_actions_adddup2(&actions, end, target);
      else if (s.kind == stream_s::kDescriptor)
        posix_spawn_file_actions_adddup2(&actions, s.fd, target);
      else
        posix_spawn_file_actions_addclose(&actions, target);
    };
    place(options.in, 0, in[0]);
    place(options.out, 1, out[1]);
    place(options.err, 2, err[1]);
    // The child gets the default of SIGPIPE that any program started from a shell has, unless
    // asked to keep it ignored as ours is.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (!options.sigpipe_ignored) {
      sigset_t defaults;
      sigemptyset(&defaults);
      sigaddset(&defaults, SIGPIPE);
      posix_spawnattr_setsigdefault(&attr, &defaults);
      posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    }
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    int failed = posix_spawn(&pid, exe.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
      for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
        close(fd);
      throw std::runtime_error("cannot start " + exe);
    }
  }
  child_s c{pid, -1, -1, -1};
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (options.in.kind == stream_s::kPipe)
    c.in = in[1];
  else
    close(in[1]);
  if (options.out.kind == stream_s::kPipe)
    c.out = out[0];
  else
    close(out[0]);
  if (options.err.kind == stream_s::kPipe)
    c.err = err[0];
  else
    close(err[0]);
  return c;
}

std::string read_some(int fd, size_t want, int seconds) {
  std::string got;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (got.size() < want && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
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

result_s run_with_input(const std::string& exe, const std::string& input, int seconds,
                        const options_s& options) {
  child_s c = spawn(exe, options);
  result_s r;
  if (c.in >= 0) fcntl(c.in, F_SETFL, O_NONBLOCK);
  size_t written = 0;
  if (input.empty() && c.in >= 0) {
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
