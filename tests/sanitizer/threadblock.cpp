// A loaded module's thread-local block: each thread that reads it gets a block of its own,
// which the dynamic loader allocates with malloc at the first read.
extern "C" __attribute__((visibility("default"))) void *threadBlock()
{
    thread_local char block[8];
    return block;
}
