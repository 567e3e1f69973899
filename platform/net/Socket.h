// Thin POSIX socket calls for the network layer: every socket is non-blocking, every send ignores
// SIGPIPE, every wait has an explicit bound, and every socket opened here is tracked so that one
// call can close all of them when the network shuts down.
#pragma once

#include <cstddef>

#include "platform/net/Address.h"

namespace platform::net {

using SocketHandle = int;
constexpr SocketHandle kNoSocket = -1;

// Outcome of one transfer call. WouldBlock: nothing could move now (try again on a later poll).
// Closed: the peer ended the stream in order. Truncated: a datagram did not fit the given block.
// Failed: a hard error; the socket is of no further use.
enum class IoStatus { Done, WouldBlock, Closed, Truncated, Failed };

struct IoResult {
  IoStatus status = IoStatus::Failed;
  size_t bytes = 0;  // bytes moved (for a truncated datagram: the bytes kept in the block)
};

// A non-blocking TCP socket with Nagle's delay off, or kNoSocket.
SocketHandle OpenTcpSocket();
// A non-blocking UDP socket that may send to the broadcast address, or kNoSocket.
SocketHandle OpenUdpSocket();

bool SetBlocking(SocketHandle socket, bool blocking);
// Binds with SO_REUSEADDR, so a restarted server can take its port while old connections linger.
bool BindSocket(SocketHandle socket, const Address& address);
bool ListenOnSocket(SocketHandle socket, int backlog);
// Takes one waiting connection as a new non-blocking, tracked socket; kNoSocket when none waits.
SocketHandle AcceptConnection(SocketHandle listener, Address* peer);
// Connects and waits at most timeoutMs for the outcome; the socket is non-blocking afterwards.
bool ConnectSocket(SocketHandle socket, const Address& address, int timeoutMs);

// Caps the kernel's send and receive buffers (which also stops their automatic growth); tests use
// it to make a slow reader fill a sender's queue with little data.
bool SetBufferSizes(SocketHandle socket, int bytes);

// Zero-time-out readiness checks (an error or hang-up counts as readable, so that the next
// receive reports it).
bool IsReadable(SocketHandle socket);
// Waits at most timeoutMs until the socket can take more bytes.
bool WaitWritable(SocketHandle socket, int timeoutMs);

// One socket of a wait on several: ready once it is readable (an error or hang-up counts), or,
// when writable is set, also once it can take more bytes.
struct WaitEntry {
  SocketHandle socket = kNoSocket;
  bool writable = false;
};
constexpr size_t kMaxWaitEntries = 16;
// Sleeps until one of the sockets is ready, at most timeoutMs (entries past kMaxWaitEntries and
// kNoSocket entries are left out; with none left it only sleeps). A caught signal ends the wait
// early. True when a socket is ready.
bool WaitForAny(const WaitEntry* entries, size_t count, int timeoutMs);

IoResult ReceiveBytes(SocketHandle socket, void* block, size_t capacity);
IoResult SendBytes(SocketHandle socket, const void* bytes, size_t count);
IoResult SendDatagram(SocketHandle socket, const void* bytes, size_t count, const Address& to);
IoResult ReceiveDatagram(SocketHandle socket, void* block, size_t capacity, Address* from);

// Stops sending, so the peer reads an orderly end of stream after the bytes already sent.
void ShutdownSending(SocketHandle socket);
void CloseSocket(SocketHandle socket);
// Closes at once and makes the peer see a reset instead of an orderly end (queued bytes are dropped).
void AbortSocket(SocketHandle socket);
// Closes every socket this layer opened or accepted that is still open.
void CloseAllSockets();
size_t OpenSocketCount();

// The address a socket is bound to (tests bind to port 0 and ask which port they got).
Address LocalAddress(SocketHandle socket);

}  // namespace platform::net
