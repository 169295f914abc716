#!/usr/bin/env bash
# servers.sh start BUILD_FOLDER | stop BUILD_FOLDER
#
# Runs nginx and vsftpd on free loopback ports, serving BUILD_FOLDER/servers/files, and writes
# the ports to BUILD_FOLDER/servers/ports. They also stop when the process that started them ends.
set -euo pipefail

DEPS=$(cd "$(dirname "$0")/../../build/deps" && pwd)
FOLDER=$(cd "$2" && pwd)/servers
OWNER=$PPID

write_configurations() {
  cat >nginx.conf <<TEXT
daemon off;
master_process off;
pid nginx.pid;
events {}
http {
  access_log off;
  client_body_temp_path temp;
  fastcgi_temp_path temp;
  proxy_temp_path temp;
  scgi_temp_path temp;
  uwsgi_temp_path temp;
  sendfile on;
  server {
    listen 127.0.0.1:$http;
    listen 127.0.0.1:$https ssl;
    ssl_certificate ../pki/server.pem;
    ssl_certificate_key ../pki/server.key;
    root files;
    limit_rate \$arg_rate;
    location /gzip/ { alias files/; gzip on; gzip_types *; }
    # Left to itself, nginx gives each new request a whole second of its rate in one burst.
    location /paced/ { alias files/; sendfile_max_chunk 64k; }
    location ~ ^/moved/(.*) { return 302 /\$1\$is_args\$args; }
    location ~ ^/moved-to-tls/(.*) { return 301 https://127.0.0.1:$https/\$1; }
    location ~ ^/moved-to-plain/(.*) { return 302 http://127.0.0.1:$http/\$1; }
  }
  server {
    listen 127.0.0.1:$untrusted_https ssl;
    ssl_certificate ../pki/self_signed.pem;
    ssl_certificate_key ../pki/self_signed.key;
    root files;
  }
}
TEXT
  cat >vsftpd.conf <<TEXT
listen=YES
listen_address=127.0.0.1
listen_port=$ftp
background=NO
run_as_launching_user=YES
anonymous_enable=YES
ftp_username=$(id -un)
anon_root=$FOLDER/files
max_per_ip=0
isolate=NO
isolate_network=NO
seccomp_sandbox=NO
TEXT
}

is_listening() {
  (: <>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# Below the ports that the system hands out by itself.
free_port() {
  local port
  while port=$((10000 + SRANDOM % 20000)) && is_listening "$port"; do :; done
  echo "$port"
}

end_servers() {
  local pid
  # Each leads a process group, in which vsftpd has a process for every client.
  for pid in "${servers[@]}"; do kill -KILL -- "-$pid" "$pid" 2>/dev/null || true; done
  for pid in "${servers[@]}"; do wait "$pid" || true; done
  servers=()
}

# Fails when somebody else took one of the ports first.
launch_servers() {
  http=$(free_port) https=$(free_port) untrusted_https=$(free_port) ftp=$(free_port)
  write_configurations
  setsid "$DEPS/nginx/usr/sbin/nginx" -p "$FOLDER/" -c nginx.conf -e stderr &
  servers+=($!)
  setsid "$DEPS/vsftpd/usr/sbin/vsftpd" vsftpd.conf &
  servers+=($!)
  until [[ -s nginx.pid ]] && is_listening "$ftp"; do
    kill -0 "${servers[0]}" && kill -0 "${servers[1]}" || return
    sleep 0.05
  done
}

supervise() {
  OWNER=$1
  servers=()
  cd "$FOLDER"
  trap 'end_servers; rm -rf files ports wanted' EXIT
  trap exit TERM
  for _ in 1 2 3; do
    if launch_servers; then
      echo "$http $https $untrusted_https $ftp" >ports
      while [[ -e wanted ]] && kill -0 "$OWNER"; do sleep 0.1; done
      return
    fi
    end_servers
    rm -f nginx.pid
  done
}

# The supervisor holds a lock on the folder, and ends when the file "wanted" is gone.
stop() {
  [[ -d $FOLDER ]] || return 0
  rm -f "$FOLDER/wanted"
  flock "$FOLDER" true
}

start() {
  stop
  rm -rf "$FOLDER"
  mkdir -p "$FOLDER/files"
  touch "$FOLDER/wanted"
  # Out of reach of the terminal's interrupt, and holding none of the caller's files or locks.
  setsid flock --close "$FOLDER" bash "$0" supervise "$FOLDER/.." "$OWNER" \
    </dev/null >"$FOLDER/log" 2>&1 9>&- &
  until [[ -s $FOLDER/ports ]]; do
    kill -0 $! 2>/dev/null || { cat "$FOLDER/log" >&2 && return 1; }
    sleep 0.05
  done
}

"$1" "${@:3}"
