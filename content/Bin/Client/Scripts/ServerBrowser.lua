-- Where the server list's request goes: one datagram to this IPv4 address, on the network's
-- broadcast port (28001), which every server on the local network hears. The default reaches the
-- whole local segment; a LAN set-up may name its own subnet's broadcast address, and tests name a
-- loopback address (127.255.255.255 reaches the servers of this machine only).
serverBrowserAddress = "255.255.255.255"
