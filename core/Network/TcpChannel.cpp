#include "core/Network/TcpChannel.h"

#include <chrono>

namespace tessel {

namespace pn = platform::net;

TcpChannel::~TcpChannel() { Close(); }

bool TcpChannel::Open() {
  Close();
  socket_ = pn::OpenTcpSocket();
  return IsOpen();
}

void TcpChannel::Adopt(pn::SocketHandle socket) {
  Close();
  socket_ = socket;
  connected_ = IsOpen();
}

void TcpChannel::Close() {
  if (connected_ && !lost_) {
    // Bytes already accepted for sending (a last "game over", say) still reach the peer, unless
    // it reads too slowly to take them within the drain time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCloseDrainMs);
    while (output_.Flush(socket_) == pn::IoStatus::WouldBlock) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pn::WaitWritable(socket_, static_cast<int>(left.count()));
    }
    pn::ShutdownSending(socket_);
  }
  Release();
}

void TcpChannel::Abort() {
  pn::AbortSocket(socket_);
  socket_ = pn::kNoSocket;
  Release();
}

void TcpChannel::Release() {
  pn::CloseSocket(socket_);
  socket_ = pn::kNoSocket;
  input_.Clear();
  output_.Clear();
  connected_ = false;
  lost_ = false;
}

bool TcpChannel::Bind(const pn::Address& address) { return IsOpen() && pn::BindSocket(socket_, address); }

bool TcpChannel::Listen(int backlog) { return IsOpen() && pn::ListenOnSocket(socket_, backlog); }

pn::SocketHandle TcpChannel::Accept(pn::Address* peer) {
  if (!IsOpen()) return pn::kNoSocket;
  return pn::AcceptConnection(socket_, peer);
}

bool TcpChannel::Connect(const pn::Address& address, int timeoutMs) {
  // Always a fresh socket: a socket whose connect failed, or whose stream ended, cannot be reused.
  if (!Open()) return false;
  connected_ = pn::ConnectSocket(socket_, address, timeoutMs);
  if (!connected_) Open();
  return connected_;
}

int TcpChannel::MarkLost() {
  lost_ = true;
  output_.Clear();
  return -1;
}

int TcpChannel::Receive(PacketList& list) {
  if (lost_) return -1;
  if (!connected_) return 0;
  if (!Flush()) return -1;
  if (!pn::IsReadable(socket_)) return 0;
  // One receive per call, into all the room the reassembler has: several whole messages, so a
  // message of the largest size never has to wait for a second poll.
  pn::IoResult got = pn::ReceiveBytes(socket_, input_.FreeSpace(), input_.FreeSize());
  switch (got.status) {
    case pn::IoStatus::Done:
      input_.Commit(got.bytes);
      if (!input_.Extract(list)) return MarkLost();
      return static_cast<int>(got.bytes);
    case pn::IoStatus::WouldBlock:
      return 0;
    default:  // an orderly close by the peer, a reset, or any other hard error
      return MarkLost();
  }
}

bool TcpChannel::Send(const uint8_t* bytes, size_t count) {
  if (lost_ || !connected_) return false;
  if (!output_.Enqueue(bytes, count)) {
    MarkLost();
    return false;
  }
  return Flush();
}

bool TcpChannel::Flush() {
  if (lost_) return false;
  if (!connected_) return output_.Empty();
  if (output_.Flush(socket_) == pn::IoStatus::Failed) {
    MarkLost();
    return false;
  }
  return true;
}

}  // namespace tessel
