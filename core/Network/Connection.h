// A network endpoint: one UDP socket (broadcast enabled) and one TCP stream, both non-blocking and
// polled without waiting, and the operations that move packets through them. The client's and the
// server's connections derive from it.
#pragma once

#include <cstdint>
#include <string>

#include "core/Network/PacketList.h"
#include "core/Network/TcpChannel.h"
#include "core/Timer.h"
#include "platform/net/Address.h"
#include "platform/net/Socket.h"

namespace tessel {

class Connection {
 public:
  using Address = platform::net::Address;

  static constexpr float kDefaultTimeout = 30.0f;
  // The client's connect waits no longer than this for the server to answer.
  static constexpr int kConnectTimeoutMs = 5000;

  Connection();
  // Closes both sockets (flushing what is queued on the stream first).
  virtual ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens the UDP and TCP sockets; false when either cannot be made.
  virtual bool Create(const std::string& name);
  // Closes the TCP socket, then the UDP socket.
  virtual void Close();
  // Receives on one stream: the bytes that arrived (0 for none), or -1 when the stream is lost
  // (reset, closed by the peer, failed, or corrupt). Complete messages are appended to list.
  virtual int Receive(TcpChannel& socket, PacketList& list);
  // Queues and sends count bytes: count when accepted whole, -1 when the stream is not usable.
  virtual int SendRaw(TcpChannel& socket, const uint8_t* bytes, uint32_t count);
  // Serialises and sends one message: its wire length when accepted whole, else -1.
  virtual int Send(TcpChannel& socket, Packet& packet);
  // One datagram from the UDP socket, or an unparsed packet when none (or a bad one) waits.
  virtual Packet ReceiveFrom();
  virtual bool SendToServer(Packet& packet);
  virtual bool SendTo(Packet& packet, const Address& address);
  virtual void SendProbe(const Address& address);
  virtual bool IsProbe(const Packet& packet) const;
  virtual void SetName(const std::string& name) { name_ = name; }
  virtual void SetAddress(const Address& address) { serverAddress_ = address; }
  virtual bool IsCreated() const { return created_; }
  virtual void RestartTimer() { timer_.Reset(); }
  virtual void ResetTimer() { timer_.Reset(); }
  virtual Address GetAddress() const { return serverAddress_; }
  virtual Address GetSender() const { return lastSender_; }
  // The stream that last delivered data through Receive (a server answers its sender on it).
  virtual const TcpChannel* GetLastSocket() const { return lastSocket_; }
  virtual void ClearAddress() { serverAddress_ = Address{}; }
  virtual std::string GetName() const { return name_; }
  virtual float GetTimeout() const { return timeout_; }
  // Values <= 0 and NaN are ignored.
  virtual void SetTimeout(float seconds);

  // Receive on the own stream; false only when it is lost.
  bool ReceiveTcp(PacketList& list);
  // Send on the own stream; true when the whole message was accepted.
  bool SendTcp(Packet& packet);
  // Connects the own stream to the server address (waiting at most kConnectTimeoutMs). A failed
  // connect leaves a fresh unconnected socket, so it can be tried again.
  bool Connect();
  // Closes the own stream (flushing what is queued) and opens a new unconnected socket.
  bool ResetTcpSocket();
  // Dotted IPv4 text (no name resolution) and the server port.
  void SetServerAddress(const std::string& ip);

  TcpChannel& GetTcpSocket() { return tcp_; }
  platform::net::SocketHandle GetUdpSocket() const { return udp_; }
  const Timer& GetTimer() const { return timer_; }

 protected:
  bool SendDatagram(Packet& packet, const Address& address);

  std::string name_;
  TcpChannel tcp_;
  platform::net::SocketHandle udp_ = platform::net::kNoSocket;
  Address serverAddress_;
  Address lastSender_;
  const TcpChannel* lastSocket_ = nullptr;
  Timer timer_;
  float timeout_ = kDefaultTimeout;
  bool created_ = false;
};

}  // namespace tessel
