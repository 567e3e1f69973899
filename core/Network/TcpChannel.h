// One TCP socket with what a message stream needs around it: a reassembly buffer for incoming
// bytes and an output queue for bytes the kernel has not taken yet. A connection holds one, and
// each accepted peer of a server holds its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Network/MessageReassembler.h"
#include "core/Network/PacketList.h"
#include "platform/net/Address.h"
#include "platform/net/OutputQueue.h"
#include "platform/net/Socket.h"

namespace tessel {

class TcpChannel {
 public:
  // How long a close may wait for queued bytes to drain to a peer that reads slowly.
  static constexpr int kCloseDrainMs = 250;

  TcpChannel() = default;
  ~TcpChannel();
  TcpChannel(const TcpChannel&) = delete;
  TcpChannel& operator=(const TcpChannel&) = delete;

  // A fresh non-blocking socket in place of the current one (which is closed first).
  bool Open();
  // Takes ownership of an already open socket (an accepted connection).
  void Adopt(platform::net::SocketHandle socket);
  // Flushes what is queued (waiting at most kCloseDrainMs), ends the stream and closes the socket.
  void Close();
  // Closes at once with a reset: the peer sees the stream fail, and nothing queued is sent.
  void Abort();

  bool Bind(const platform::net::Address& address);
  bool Listen(int backlog);
  // A waiting connection, or kNoSocket; the caller adopts it into a channel of its own.
  platform::net::SocketHandle Accept(platform::net::Address* peer);
  // Connects within timeoutMs; on failure the channel holds a fresh unconnected socket.
  bool Connect(const platform::net::Address& address, int timeoutMs);

  // Flushes the output queue, then takes what arrived (one receive) and appends every message
  // now complete to list. Returns the bytes received (0: nothing arrived), or -1 when the stream
  // is lost: closed by the peer, reset, failed, or corrupt.
  int Receive(PacketList& list);
  // Queues the bytes whole and sends what the socket takes now; false when the stream is lost.
  bool Send(const uint8_t* bytes, size_t count);
  // Sends queued bytes; false when the stream is lost.
  bool Flush();

  bool IsOpen() const { return socket_ != platform::net::kNoSocket; }
  // True for an accepted socket and after a successful Connect: only then is there a stream to
  // read or write (an unconnected socket neither receives nor counts as lost).
  bool IsConnected() const { return connected_; }
  bool IsLost() const { return lost_; }
  // True when the socket has data, an error or an end of stream waiting (zero time-out).
  bool IsReadable() const { return platform::net::IsReadable(socket_); }
  size_t QueuedBytes() const { return output_.Size(); }
  platform::net::SocketHandle Handle() const { return socket_; }

 private:
  void Release();
  int MarkLost();

  platform::net::SocketHandle socket_ = platform::net::kNoSocket;
  MessageReassembler input_;
  platform::net::OutputQueue output_;
  bool connected_ = false;
  bool lost_ = false;
};

}  // namespace tessel
