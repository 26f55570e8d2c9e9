// A program that does nothing: what starting and ending a process costs
// here, the floor under every "ChildProcess" row ("ChildProcess/nothing").
int main() {
    return 0;
}
