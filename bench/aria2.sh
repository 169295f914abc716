#!/usr/bin/env bash
# aria2.sh BUILD_FOLDER URL CONNECTIONS: fetches with aria2 for download_bench.cpp, which cannot
# wait for a Linux process and so watches for the file that holds the exit code.
cd "$1/servers/files" || exit
aria2c --no-conf --quiet --allow-overwrite --file-allocation=none --min-split-size=1M \
  --split="$3" --max-connection-per-server="$3" --out=aria2.out "$2"
echo $? >aria2.code
mv aria2.code aria2.done
