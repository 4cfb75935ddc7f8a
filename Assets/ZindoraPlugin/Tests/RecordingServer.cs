// A small HTTP server on 127.0.0.1 that records the target of every request it reads, in arrival
// order. It can go down (nothing listens on its port) and come up again on the same port, and it
// can hold its answers back, noting a client that gives up on a held request.
using System;
using System.Collections.Generic;
using System.Net;
using System.Net.Sockets;
using System.Text;
using System.Threading;

namespace ZindoraTests
{
    public sealed class RecordingServer
    {
        readonly object m_Lock = new object();
        readonly List<string> m_Targets = new List<string>();
        readonly List<string> m_Abandoned = new List<string>();
        TcpListener m_Listener;
        Thread m_Acceptor;
        bool m_Holding;
        int m_Port;

        public RecordingServer(int port)
        {
            m_Port = port;
            Up();
        }

        public int Port
        {
            get { return m_Port; }
        }

        public string Url
        {
            get { return "http://127.0.0.1:" + m_Port + "/"; }
        }

        public void Up()
        {
            TcpListener listener = new TcpListener(IPAddress.Loopback, m_Port);
            listener.Server.SetSocketOption(SocketOptionLevel.Socket, SocketOptionName.ReuseAddress, true);
            listener.Start();
            m_Port = ((IPEndPoint)listener.LocalEndpoint).Port;
            m_Listener = listener;
            m_Acceptor = new Thread(() => Accept(listener));
            m_Acceptor.IsBackground = true;
            m_Acceptor.Start();
        }

        public void Down()
        {
            TcpListener listener = m_Listener;
            m_Listener = null;
            listener.Stop();
            m_Acceptor.Join();
        }

        public bool Holding
        {
            get { lock (m_Lock) return m_Holding; }
            set
            {
                lock (m_Lock)
                {
                    m_Holding = value;
                    Monitor.PulseAll(m_Lock);
                }
            }
        }

        public List<string> Targets
        {
            get { lock (m_Lock) return new List<string>(m_Targets); }
        }

        public List<string> Abandoned
        {
            get { lock (m_Lock) return new List<string>(m_Abandoned); }
        }

        public void Clear()
        {
            lock (m_Lock)
            {
                m_Targets.Clear();
                m_Abandoned.Clear();
            }
        }

        void Accept(TcpListener listener)
        {
            while (true)
            {
                Socket client;
                try
                {
                    client = listener.AcceptSocket();
                }
                catch (Exception)
                {
                    return;
                }
                Thread answer = new Thread(() => Answer(client));
                answer.IsBackground = true;
                answer.Start();
            }
        }

        void Answer(Socket client)
        {
            try
            {
                string target = ReadTarget(client);
                if (target == null)
                    return;
                lock (m_Lock)
                {
                    m_Targets.Add(target);
                    while (m_Holding)
                    {
                        Monitor.Wait(m_Lock, 10);
                        // A held client that closed its end has given the request up.
                        if (m_Holding && client.Poll(0, SelectMode.SelectRead) && client.Available == 0)
                        {
                            m_Abandoned.Add(target);
                            return;
                        }
                    }
                }
                byte[] reply = Encoding.ASCII.GetBytes("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                client.Send(reply);
                client.Shutdown(SocketShutdown.Send);
            }
            catch (Exception)
            {
            }
            finally
            {
                client.Close();
            }
        }

        // The request line's target, once the whole head has arrived.
        static string ReadTarget(Socket client)
        {
            StringBuilder head = new StringBuilder();
            byte[] buffer = new byte[4096];
            while (head.ToString().IndexOf("\r\n\r\n", StringComparison.Ordinal) < 0)
            {
                int read = client.Receive(buffer);
                if (read <= 0)
                    return null;
                head.Append(Encoding.ASCII.GetString(buffer, 0, read));
                if (head.Length > 1 << 20)
                    return null;
            }
            string line = head.ToString().Substring(0, head.ToString().IndexOf("\r\n", StringComparison.Ordinal));
            string[] parts = line.Split(' ');
            return parts.Length >= 2 ? parts[1] : null;
        }

        // A recorded target as its path and its pairs, decoded, in order.
        public static string PathOf(string target)
        {
            int query = target.IndexOf('?');
            return query < 0 ? target : target.Substring(0, query);
        }

        public static List<KeyValuePair<string, string>> PairsOf(string target)
        {
            List<KeyValuePair<string, string>> pairs = new List<KeyValuePair<string, string>>();
            int query = target.IndexOf('?');
            if (query < 0)
                return pairs;
            foreach (string pair in target.Substring(query + 1).Split('&'))
            {
                int equals = pair.IndexOf('=');
                string name = equals < 0 ? pair : pair.Substring(0, equals);
                string value = equals < 0 ? "" : pair.Substring(equals + 1);
                pairs.Add(new KeyValuePair<string, string>(Uri.UnescapeDataString(name), Uri.UnescapeDataString(value)));
            }
            return pairs;
        }
    }
}
