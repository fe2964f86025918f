#!/usr/bin/env python3
"""A TCP proxy that adds a round trip: every chunk is held for half of it in each direction.

This kernel has no netem, so the benchmark of many requests over a slow network puts this
between the client and the service:

    bench/latency_proxy.py LISTEN_PORT UPSTREAM_HOST:PORT RTT_MS

It prints "listening on PORT" once it accepts connections. Chunks keep their order, and a
connection's end (EOF) is held like the bytes before it.
"""
import asyncio
import sys
import time


async def carry(reader, writer, delay):
    queue = asyncio.Queue()

    async def receive():
        while True:
            data = await reader.read(1 << 16)
            await queue.put((time.monotonic() + delay, data))
            if not data:
                return

    async def deliver():
        while True:
            due, data = await queue.get()
            wait = due - time.monotonic()
            if wait > 0:
                await asyncio.sleep(wait)
            if not data:
                if writer.can_write_eof():
                    writer.write_eof()
                return
            writer.write(data)
            await writer.drain()

    try:
        await asyncio.gather(receive(), deliver())
    except (ConnectionError, OSError):
        pass


async def main():
    listen_port = int(sys.argv[1])
    host, port = sys.argv[2].rsplit(":", 1)
    delay = int(sys.argv[3]) / 2000.0  # half the round trip, in seconds

    async def serve(client_reader, client_writer):
        try:
            up_reader, up_writer = await asyncio.open_connection(host, int(port))
        except OSError:
            client_writer.close()
            return
        await asyncio.gather(carry(client_reader, up_writer, delay),
                             carry(up_reader, client_writer, delay))
        up_writer.close()
        client_writer.close()

    server = await asyncio.start_server(serve, "127.0.0.1", listen_port, backlog=1024)
    print("listening on", server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main())
