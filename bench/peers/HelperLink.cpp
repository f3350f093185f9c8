/*
 * Runs a child process and exchanges lines with it over two pipes. A started command leaves its
 * reply to a waiter thread, which finish joins before handing the reply over; command does both in
 * turn. Each start needs a finish before the next, since assigning to a joinable std::thread
 * terminates the program.
 */
#include "HelperLink.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

HelperLink::HelperLink(const std::string& program) {
  int toHelper[2], fromHelper[2];
  if (pipe(toHelper) != 0) return;
  if (pipe(fromHelper) != 0) {
    close(toHelper[0]);
    close(toHelper[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toHelper[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromHelper[1], 1);
  // If the child kept the write end of its own input, it would never see end of file there.
  for (int fd : {toHelper[0], toHelper[1], fromHelper[0], fromHelper[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toHelper[0]);
  close(fromHelper[1]);
  commands_ = fdopen(toHelper[1], "w");
  replies_ = fdopen(fromHelper[0], "r");
  if (spawned != 0) pid_ = -1;
  ready_ = pid_ > 0 && readLine() == "ready";
}

HelperLink::~HelperLink() {
  // The waiter reads from replies_, so it must end before that stream is closed.
  if (waiter_.joinable()) waiter_.join();
  if (commands_ != nullptr) {
    std::fputs("quit\n", commands_);
    std::fclose(commands_);
  }
  if (replies_ != nullptr) std::fclose(replies_);
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

std::string HelperLink::readLine() {
  std::string line;
  for (int c; (c = std::fgetc(replies_)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
  return line;
}

std::string HelperLink::command(const std::string& line) {
  start(line);
  return finish();
}

void HelperLink::start(const std::string& line) {
  done_ = false;
  std::fputs((line + "\n").c_str(), commands_);
  std::fflush(commands_);
  waiter_ = std::thread([this] {
    reply_ = readLine();
    // Set after the reply is stored, so once done() is true the reply is complete.
    done_ = true;
  });
}

std::string HelperLink::finish() {
  if (waiter_.joinable()) waiter_.join();
  return reply_;
}
