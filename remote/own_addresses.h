#pragma once
// The machine's own IP addresses, as text ("192.168.1.20", "fe80::1"): what a request's Host may name
// besides the loopback names, and what the phone page's address is given with.
#include <string>
#include <vector>

// Every unicast address of every adapter that is up, loopback ones left out; IPv4 first.
std::vector<std::string> own_addresses();
// The first IPv4 address of a LAN adapter (what a phone on the same network reaches); empty when
// there is none.
std::string lan_address();
