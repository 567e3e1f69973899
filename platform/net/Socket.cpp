/*
 * Carries TCP and UDP traffic over IPv4 by wrapping the POSIX calls and turning their errno
 * results into IoStatus or a plain bool. Descriptors made by OpenSocket and AcceptConnection pass
 * through Track into SocketRegistry, and CloseSocket closes only what it can take out of there
 * again. A server opens, binds, listens and then accepts; a client opens and connects. Addresses
 * cross the boundary through ToSockaddr and FromSockaddr, and the transfer calls retry after a
 * signal before they report an outcome.
 */
#include "platform/net/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/net/SocketRegistry.h"

namespace platform::net {
namespace {

sockaddr_in ToSockaddr(const Address& address) {
  sockaddr_in out{};
  out.sin_family = AF_INET;
  out.sin_addr.s_addr = htonl(address.ip);
  out.sin_port = htons(address.port);
  return out;
}

Address FromSockaddr(const sockaddr_in& in) { return Address{ntohl(in.sin_addr.s_addr), ntohs(in.sin_port)}; }

// POSIX lets EAGAIN and EWOULDBLOCK be different values, so both are tested.
bool IsTransient(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

// For options whose value is an int; one that takes a structure, such as SO_LINGER, needs its own
// setsockopt call.
bool SetOption(SocketHandle socket, int level, int name, int value) {
  return setsockopt(socket, level, name, &value, sizeof value) == 0;
}

// A failed open passes straight through, so kNoSocket never enters the registry and the caller
// still sees the failure.
SocketHandle Track(SocketHandle socket) {
  if (socket != kNoSocket) SocketRegistry::Instance().Add(socket);
  return socket;
}

SocketHandle OpenSocket(int type, int protocol) {
  // Setting both flags in the creating call leaves no moment in which the descriptor could block
  // or be inherited by a program started from another thread.
  return Track(socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol));
}

// True means that the next call will not block, not that it will succeed: poll reports errors and
// hang-ups even when `events` does not ask for them. A time-out of 0 only queries.
bool WaitFor(SocketHandle socket, short events, int timeoutMs) {
  pollfd entry{socket, events, 0};
  int ready;
  do {
    ready = poll(&entry, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace

SocketHandle OpenTcpSocket() {
  SocketHandle socket = OpenSocket(SOCK_STREAM, IPPROTO_TCP);
  if (socket != kNoSocket) SetOption(socket, IPPROTO_TCP, TCP_NODELAY, 1);
  return socket;
}

SocketHandle OpenUdpSocket() {
  SocketHandle socket = OpenSocket(SOCK_DGRAM, IPPROTO_UDP);
  // Without this option the kernel refuses a send to the broadcast address with EACCES.
  if (socket != kNoSocket) SetOption(socket, SOL_SOCKET, SO_BROADCAST, 1);
  return socket;
}

bool SetBlocking(SocketHandle socket, bool blocking) {
  // The current flags are read first so that only O_NONBLOCK changes and the other status flags
  // survive.
  int flags = fcntl(socket, F_GETFL, 0);
  if (flags < 0) return false;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(socket, F_SETFL, flags) == 0;
}

bool BindSocket(SocketHandle socket, const Address& address) {
  // Has to come before bind, which is where the option is consulted.
  SetOption(socket, SOL_SOCKET, SO_REUSEADDR, 1);
  sockaddr_in where = ToSockaddr(address);
  return bind(socket, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
}

bool ListenOnSocket(SocketHandle socket, int backlog) { return listen(socket, backlog) == 0; }

SocketHandle AcceptConnection(SocketHandle listener, Address* peer) {
  sockaddr_in from{};
  socklen_t length = sizeof from;
  SocketHandle accepted;
  do {
    // On Linux an accepted socket does not inherit O_NONBLOCK from its listener, so the flags are
    // given again here.
    accepted = accept4(listener, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
  } while (accepted < 0 && errno == EINTR);
  // Hard errors and an empty backlog look the same to the caller.
  if (accepted < 0) return kNoSocket;
  SetOption(accepted, IPPROTO_TCP, TCP_NODELAY, 1);
  if (peer) *peer = FromSockaddr(from);
  return Track(accepted);
}

// On false the socket remains open and tracked, and closing it is left to the caller.
bool ConnectSocket(SocketHandle socket, const Address& address, int timeoutMs) {
  // The socket stays non-blocking and the wait is bounded, so an unreachable address stalls the
  // caller for at most timeoutMs instead of the system's connect time-out of minutes.
  if (!SetBlocking(socket, false)) return false;
  sockaddr_in where = ToSockaddr(address);
  if (connect(socket, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0) return true;
  // An interrupted connect carries on in the background just like EINPROGRESS, and a second call
  // would only report EALREADY, so both cases go on to the wait.
  if (errno != EINPROGRESS && errno != EINTR) return false;
  if (!WaitFor(socket, POLLOUT, timeoutMs)) return false;
  // Writable only says that the attempt has ended. SO_ERROR holds how: 0 for a connection,
  // ECONNREFUSED for a refused one.
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return false;
  return error == 0;
}

bool SetBufferSizes(SocketHandle socket, int bytes) {
  return SetOption(socket, SOL_SOCKET, SO_SNDBUF, bytes) && SetOption(socket, SOL_SOCKET, SO_RCVBUF, bytes);
}

bool IsReadable(SocketHandle socket) { return socket != kNoSocket && WaitFor(socket, POLLIN, 0); }

// The kNoSocket test matters because poll skips negative descriptors and would sleep out the whole
// time-out.
bool WaitWritable(SocketHandle socket, int timeoutMs) {
  return socket != kNoSocket && WaitFor(socket, POLLOUT, timeoutMs);
}

bool WaitForAny(const WaitEntry* entries, size_t count, int timeoutMs) {
  pollfd polled[kMaxWaitEntries];
  nfds_t used = 0;
  for (size_t i = 0; i < count && used < kMaxWaitEntries; ++i) {
    // Skipped entries take no slot: of 20 entries with 5 set to kNoSocket, the other 15 are all
    // polled.
    if (entries[i].socket == kNoSocket) continue;
    const short events = entries[i].writable ? POLLIN | POLLOUT : POLLIN;
    polled[used++] = pollfd{entries[i].socket, events, 0};
  }
  // Not restarted after a signal: the caller's loop should see a termination request at once.
  return poll(used > 0 ? polled : nullptr, used, timeoutMs) > 0;
}

IoResult ReceiveBytes(SocketHandle socket, void* block, size_t capacity) {
  ssize_t got;
  do {
    got = recv(socket, block, capacity, 0);
  } while (got < 0 && errno == EINTR);
  if (got > 0) return {IoStatus::Done, static_cast<size_t>(got)};
  // recv returns 0 at the end of the stream but also for a zero-sized request, which must not be
  // taken for a close.
  if (got == 0) return {capacity == 0 ? IoStatus::Done : IoStatus::Closed, 0};
  return {IsTransient(errno) ? IoStatus::WouldBlock : IoStatus::Failed, 0};
}

IoResult SendBytes(SocketHandle socket, const void* bytes, size_t count) {
  ssize_t sent;
  do {
    // MSG_NOSIGNAL turns a broken connection into EPIPE, and so into Failed, where SIGPIPE would
    // by default end the process. The count sent may be smaller than `count`; OutputQueue::Flush
    // advances by it and sends again.
    sent = send(socket, bytes, count, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent >= 0) return {IoStatus::Done, static_cast<size_t>(sent)};
  return {IsTransient(errno) ? IoStatus::WouldBlock : IoStatus::Failed, 0};
}

IoResult SendDatagram(SocketHandle socket, const void* bytes, size_t count, const Address& to) {
  sockaddr_in where = ToSockaddr(to);
  ssize_t sent;
  do {
    sent = sendto(socket, bytes, count, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&where), sizeof where);
  } while (sent < 0 && errno == EINTR);
  if (sent >= 0) return {IoStatus::Done, static_cast<size_t>(sent)};
  return {IsTransient(errno) ? IoStatus::WouldBlock : IoStatus::Failed, 0};
}

IoResult ReceiveDatagram(SocketHandle socket, void* block, size_t capacity, Address* from) {
  sockaddr_in source{};
  socklen_t length = sizeof source;
  ssize_t got;
  // MSG_TRUNC makes the call report the datagram's real length, so an oversized datagram is
  // recognised instead of being cut silently.
  do {
    got = recvfrom(socket, block, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&source), &length);
  } while (got < 0 && errno == EINTR);
  // Unlike on a stream, 0 is no end here: an empty datagram comes back as Done with 0 bytes.
  if (got < 0) return {IsTransient(errno) ? IoStatus::WouldBlock : IoStatus::Failed, 0};
  if (from) *from = FromSockaddr(source);
  // With a 512-byte block and a 1500-byte datagram, `got` is 1500 and the result is Truncated with
  // 512; the remainder is lost. The sender's address is filled in either way.
  if (static_cast<size_t>(got) > capacity) return {IoStatus::Truncated, capacity};
  return {IoStatus::Done, static_cast<size_t>(got)};
}

// Receiving still works afterwards, and the descriptor still needs CloseSocket.
void ShutdownSending(SocketHandle socket) {
  if (socket != kNoSocket) shutdown(socket, SHUT_WR);
}

void CloseSocket(SocketHandle socket) {
  if (socket == kNoSocket) return;
  // Only a socket still tracked is closed: after CloseAllSockets a stale handle may name a
  // descriptor that something else has opened since.
  if (SocketRegistry::Instance().Remove(socket)) close(socket);
}

void AbortSocket(SocketHandle socket) {
  if (socket == kNoSocket) return;
  // Lingering switched on with a time of 0 makes close discard unsent data and send a reset. It
  // must be set before the close.
  linger hard{1, 0};
  setsockopt(socket, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  CloseSocket(socket);
}

// TakeAll empties the registry before the first close, so a later CloseSocket on one of these
// handles finds nothing to remove and does nothing.
void CloseAllSockets() {
  for (int socket : SocketRegistry::Instance().TakeAll()) close(socket);
}

size_t OpenSocketCount() { return SocketRegistry::Instance().Count(); }

Address LocalAddress(SocketHandle socket) {
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length) != 0) return Address{};
  return FromSockaddr(bound);
}

}  // namespace platform::net
